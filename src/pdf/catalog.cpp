/*
 * Fills the catalog and information dictionaries. Page layout and mode names are chosen by index
 * from fixed tables, dates are stored in one of two text forms, "Pages" is pointed at a page-tree
 * node, and any open action is removed.
 */
#include "pdf/catalog.h"

#include <array>

#include "pdf/errors.h"

namespace tarnwell::pdf {

namespace {

constexpr std::array<std::string_view, 4> kPageLayouts = {"SinglePage", "OneColumn", "TwoColumnLeft",
                                                         "TwoColumnRight"};
constexpr std::array<std::string_view, 4> kPageModes = {"UseNone", "UseOutlines", "UseThumbs", "FullScreen"};

// Changes an existing name object in place so the key keeps its position, because SetName would
// remove the key and append it at the end. FindName resolves references, so a referenced name is
// changed inside its registered object.
void SetNameInPlace(TPdfDictionary& dictionary, std::string_view key, std::string_view name) {
  if (TPdfName* const existing = dictionary.FindName(key)) {
    existing->Value = std::string(name);
  } else {
    dictionary.SetName(key, name);
  }
}

}  // namespace

std::string TPdfInfo::DateText(const TDateTime& date) const {
  // SetZonedDates chooses the form for both dates, so it must be called before the dates are
  // stored.
  return zonedDates_ ? DateToZonedPdfText(date) : DateToPdfText(date);
}

void TPdfInfo::SetCreationDate(const TDateTime& date) { Data()->SetText("CreationDate", DateText(date)); }

void TPdfInfo::SetModDate(const TDateTime& date) { Data()->SetText("ModDate", DateText(date)); }

void TPdfCatalog::SetPageLayout(int index) {
  if (index < 0 || index >= static_cast<int>(kPageLayouts.size())) throw EPdfInvalidValue("SetPageLayout");
  SetNameInPlace(*Data(), "PageLayout", kPageLayouts[static_cast<std::size_t>(index)]);
}

void TPdfCatalog::SetPageMode(int index) {
  if (index < 0 || index >= static_cast<int>(kPageModes.size())) throw EPdfInvalidValue("SetPageMode");
  SetNameInPlace(*Data(), "PageMode", kPageModes[static_cast<std::size_t>(index)]);
}

void TPdfCatalog::SetPages(TPdfDictionary* pages) {
  // Null or any dictionary whose Type is not "Pages" is ignored without an error.
  if (pages != nullptr && pages->TypeName() == "Pages") Data()->SetValue("Pages", pages);
}

void TPdfCatalog::UpdateOpenAction() { Data()->RemoveKey("OpenAction"); }

}  // namespace tarnwell::pdf
