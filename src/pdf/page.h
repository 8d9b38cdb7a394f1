// TPdfPage: one page dictionary of a document.
#pragma once

#include <cstdint>
#include <string_view>

#include "pdf/containers.h"

namespace tarnwell::pdf {

class TPdfDocument;

class TPdfPage final : public TPdfDictionary {
 public:
  // A page of the document's default size: its first entry is "MediaBox"
  // [0 0 width height]. The document registers it (TPdfDocument::AddPage).
  explicit TPdfPage(TPdfDocument& document);

  // Change the third / fourth number of the media box in place, until the page is
  // finished (TPdfDocument::FinishPage).
  void SetPageWidth(std::int32_t width);
  void SetPageHeight(std::int32_t height);
  // Both at once for sizes that need not be whole: a side that is a whole number
  // of units is written as an integer, as SetPageWidth writes it, any other as a
  // real (two decimals). Same condition as above.
  void SetPageSize(double width, double height);
  // The dictionary under `key` inside "Resources", or null.
  TPdfDictionary* ResourceDictionary(std::string_view key) const;

  TPdfDocument& Document() const { return document_; }
  TPdfArray& MediaBox() const { return *mediaBox_; }

 private:
  TPdfDocument& document_;
  TPdfArray* mediaBox_;  // owned by this dictionary as its "MediaBox" value
};

}  // namespace tarnwell::pdf
