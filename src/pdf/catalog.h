// Typed views over the catalog and information dictionaries.
//
// A wrapper does not own its dictionary (the object registry does); the document
// owns every wrapper it makes until it is freed.
#pragma once

#include <string>
#include <string_view>

#include "pdf/containers.h"
#include "pdf/writer.h"

namespace tarnwell::pdf {

class TPdfDictionaryWrapper {
 public:
  virtual ~TPdfDictionaryWrapper() = default;
  virtual void BindDictionary(TPdfDictionary* dictionary) { data_ = dictionary; }
  TPdfDictionary* Data() const { return data_; }

 private:
  TPdfDictionary* data_ = nullptr;
};

class TPdfInfo final : public TPdfDictionaryWrapper {
 public:
  // Store "CreationDate" / "ModDate" as DateToPdfText texts, or with zoned dates
  // as DateToZonedPdfText texts (archival documents, whose metadata must name the
  // same instant).
  void SetCreationDate(const TDateTime& date);
  void SetModDate(const TDateTime& date);
  void SetZonedDates(bool zoned) { zonedDates_ = zoned; }

 private:
  std::string DateText(const TDateTime& date) const;

  bool zonedDates_ = false;
};

class TPdfCatalog final : public TPdfDictionaryWrapper {
 public:
  // Layout 0..3: "SinglePage", "OneColumn", "TwoColumnLeft", "TwoColumnRight".
  // Mode 0..3: "UseNone", "UseOutlines", "UseThumbs", "FullScreen". An existing
  // entry keeps its place and only changes its name. Other indices throw
  // EPdfInvalidValue "SetPageLayout" / "SetPageMode".
  void SetPageLayout(int index);
  void SetPageMode(int index);
  // Makes "Pages" refer to `pages` when it is a page-tree node ("Type" "Pages").
  void SetPages(TPdfDictionary* pages);
  // Removes "OpenAction": nothing in this program sets an open action.
  void UpdateOpenAction();
};

}  // namespace tarnwell::pdf
