// TPdfPage: one page dictionary of a document.
#pragma once

#include <cstdint>
#include <optional>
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
  // For presentations: "Dur", the seconds a viewer in presentation mode shows the
  // page before it moves on by itself (a real: at most two decimals are written),
  // and "Trans", the transition that brings the page on: a transition dictionary
  // of style `style` (a name, such as "R", replace: the page simply takes the place
  // of the one before). Each stores its entry after those the page has; a duration
  // set again changes in place.
  void SetDisplayDuration(double seconds);
  void SetTransition(std::string_view style);
  // The display duration set so far; none before one is.
  std::optional<double> DisplayDuration() const;
  // The dictionary under `key` inside "Resources", or null.
  TPdfDictionary* ResourceDictionary(std::string_view key) const;

  TPdfDocument& Document() const { return document_; }
  TPdfArray& MediaBox() const { return *mediaBox_; }

 private:
  TPdfDocument& document_;
  TPdfArray* mediaBox_;  // owned by this dictionary as its "MediaBox" value
};

}  // namespace tarnwell::pdf
