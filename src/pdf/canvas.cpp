/*
 * Writes PDF content operators into the content stream of the page bound by SetPage, and adds
 * fonts and external objects to that page's resource dictionaries by object number. Call SetPage
 * first. Without a bound stream, the operator methods write nothing, while BindXObject and
 * ShowText throw when they find no page or resource dictionary.
 */
#include "pdf/canvas.h"

#include "pdf/document.h"
#include "pdf/errors.h"
#include "pdf/font.h"

namespace tarnwell::pdf {

void TPdfCanvas::SetPage(TPdfPage* page) {
  page_ = page;
  // If Contents is missing or is not a stream, contents_ stays null, so drawing on that page is
  // silently dropped while resource lookups still run.
  contents_ = page != nullptr ? dynamic_cast<TPdfStream*>(page->FindValue("Contents")) : nullptr;
}

TPdfPage* TPdfCanvas::GetPage() const {
  if (page_ == nullptr) throw EPdfInvalidOperation("GetPage");
  return page_;
}

void TPdfCanvas::BindXObject(const std::string& name) {
  // The reference needs only the object's number: an object drawn on a finished
  // page is no longer in memory, and may still be drawn here.
  const std::int32_t number = document_.XObjectNumber(name);
  // 0 is the number for a name the document has not registered.
  if (number == 0) throw EPdfInvalidValue("DrawXObject: unknown " + name);
  TPdfDictionary* const resources = page_ != nullptr ? page_->ResourceDictionary("XObject") : nullptr;
  if (resources == nullptr) throw EPdfInvalidValue("DrawXObject: no XObject");
  // Skipping an existing key keeps a single entry in its original place when one object is drawn
  // many times.
  if (!resources->Contains(name)) resources->SetReference(name, number);
}

void TPdfCanvas::DrawXObject(float x, float y, float width, float height, const std::string& name) {
  BindXObject(name);
  SaveState();
  // Scales the unit square onto the target rectangle: width 200, height 100 at (50, 60) gives the
  // matrix 200 0 0 100 50 60.
  ConcatMatrix(width, 0, 0, height, x, y);
  PaintXObject(name);
  RestoreState();
}

void TPdfCanvas::BeginText(double x, double y) {
  if (contents_ == nullptr) return;
  contents_->Writer().AppendText("BT\n").AppendRealSpace(x).AppendRealSpace(y).AppendText("Td\n");
}

void TPdfCanvas::ShowText(TPdfEmbeddedFont& font, double size, std::u32string_view text) {
  TPdfDictionary* const fonts = page_ != nullptr ? page_->ResourceDictionary("Font") : nullptr;
  if (fonts == nullptr) throw EPdfInvalidValue("ShowText: no Font");
  // The resource entry is made even when no stream is bound.
  if (!fonts->Contains(font.ResourceName())) fonts->SetReference(font.ResourceName(), font.ObjectNumber());
  const std::string codes = font.Encode(text);
  if (contents_ == nullptr) return;
  TPdfWrite& writer = contents_->Writer();
  writer.AppendChar('/').AppendText(font.ResourceName()).AppendChar(' ').AppendRealSpace(size).AppendText("Tf\n<");
  // Each pair of code bytes is written as one 16-bit word, high byte first: bytes 0x01 and 0x2A
  // give 0x012A. An odd trailing byte is never written.
  for (std::size_t at = 0; at + 1 < codes.size(); at += 2) {
    writer.AppendHexWord(static_cast<std::uint16_t>((static_cast<std::uint8_t>(codes[at]) << 8) |
                                                    static_cast<std::uint8_t>(codes[at + 1])));
  }
  writer.AppendText("> Tj\n");
}

void TPdfCanvas::EndText() {
  if (contents_ != nullptr) contents_->Writer().AppendText("ET\n");
}

void TPdfCanvas::SetFillRgb(double red, double green, double blue) {
  if (contents_ == nullptr) return;
  contents_->Writer().AppendRealSpace(red).AppendRealSpace(green).AppendRealSpace(blue).AppendText("rg\n");
}

void TPdfCanvas::SaveState() {
  if (contents_ != nullptr) contents_->Writer().AppendText("q\n");
}

void TPdfCanvas::RestoreState() {
  if (contents_ != nullptr) contents_->Writer().AppendText("Q\n");
}

void TPdfCanvas::ConcatMatrix(double a, double b, double c, double d, double e, double f) {
  if (contents_ == nullptr) return;
  contents_->Writer()
      .AppendRealSpace(a)
      .AppendRealSpace(b)
      .AppendRealSpace(c)
      .AppendRealSpace(d)
      .AppendRealSpace(e)
      .AppendRealSpace(f)
      .AppendText("cm\n");
}

void TPdfCanvas::PaintXObject(std::string_view name) {
  if (contents_ == nullptr) return;
  contents_->Writer().AppendChar('/').AppendText(name).AppendText(" Do\n");
}

}  // namespace tarnwell::pdf
