// TPdfCanvas: the document's one drawing surface, bound to its newest page.
//
// Drawing appends content operators to the bound page's content stream. Numbers go
// through AppendRealSpace, so each ends with one space. The canvas neither flips
// nor scales: the origin is the page's lower-left corner, one unit per PDF unit.
#pragma once

#include <string>
#include <string_view>

namespace tarnwell::pdf {

class TPdfDocument;
class TPdfEmbeddedFont;
class TPdfPage;
class TPdfStream;

class TPdfCanvas {
 public:
  explicit TPdfCanvas(TPdfDocument& document) : document_(document) {}
  TPdfCanvas(const TPdfCanvas&) = delete;
  TPdfCanvas& operator=(const TPdfCanvas&) = delete;
  virtual ~TPdfCanvas() = default;

  // Binds the canvas to `page` and to the stream its "Contents" refers to.
  virtual void SetPage(TPdfPage* page);
  // The bound page; EPdfInvalidOperation "GetPage" when none is bound.
  TPdfPage* GetPage() const;
  TPdfPage* Page() const { return page_; }
  TPdfStream* Contents() const { return contents_; }

  // Draws the registered external object `name` into the rectangle with its
  // lower-left corner at (x, y): "q\n", "w 0 0 h x y cm\n", "/name Do\n", "Q\n".
  // Throws EPdfInvalidValue "DrawXObject: unknown <name>" or "DrawXObject: no
  // XObject" (no page bound, or the page has no XObject resources); nothing is
  // written then.
  void DrawXObject(float x, float y, float width, float height, const std::string& name);
  // Enters `name` in the bound page's XObject resources once (same errors).
  void BindXObject(const std::string& name);

  // Text, in a block: BeginText starts it with its first line at (x, y) ("BT\n",
  // "x y Td\n"), each ShowText shows a string in a font ("/F0 size Tf\n", the
  // font's codes of `text` in hexadecimal, "Tj\n") after what came before on the
  // line, and EndText ends it ("ET\n"). ShowText enters the font in the bound
  // page's Font resources once; EPdfInvalidValue "ShowText: no Font" (nothing
  // written) when no page is bound or it has none.
  void BeginText(double x, double y);
  void ShowText(TPdfEmbeddedFont& font, double size, std::u32string_view text);
  void EndText();
  // The colour that fills text and shapes from here on, DeviceRGB components from
  // 0 to 1: "r g b rg\n".
  void SetFillRgb(double red, double green, double blue);

  // Single operators; they write only when a content stream is bound.
  void SaveState();
  void RestoreState();
  void ConcatMatrix(double a, double b, double c, double d, double e, double f);
  void PaintXObject(std::string_view name);

 private:
  TPdfDocument& document_;
  TPdfPage* page_ = nullptr;
  TPdfStream* contents_ = nullptr;
};

}  // namespace tarnwell::pdf
