#include "pdf/canvas.h"

#include "pdf/document.h"
#include "pdf/errors.h"

namespace tarnwell::pdf {

void TPdfCanvas::SetPage(TPdfPage* page) {
  page_ = page;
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
  if (number == 0) throw EPdfInvalidValue("DrawXObject: unknown " + name);
  TPdfDictionary* const resources = page_ != nullptr ? page_->ResourceDictionary("XObject") : nullptr;
  if (resources == nullptr) throw EPdfInvalidValue("DrawXObject: no XObject");
  if (!resources->Contains(name)) resources->SetReference(name, number);
}

void TPdfCanvas::DrawXObject(float x, float y, float width, float height, const std::string& name) {
  BindXObject(name);
  SaveState();
  ConcatMatrix(width, 0, 0, height, x, y);
  PaintXObject(name);
  RestoreState();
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
