// Images made from bitmaps, and the document's registry of named external objects.
#include <exception>

#include "pdf/document.h"
#include "pdf/errors.h"

namespace tarnwell::pdf {

std::unique_ptr<TBitmap> RedrawBitmap(const TBitmap& picture, TPixelFormat format) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(format);
  bitmap->SetSize(picture.Width(), picture.Height());
  bitmap->Draw(picture);
  return bitmap;
}

std::string PaletteHex(const TBitmap& bitmap) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(1 + 256 * 7 + 1);
  text += '<';
  for (const TPaletteEntry& entry : bitmap.Palette()) {
    for (const std::uint8_t value : {entry.Red, entry.Green, entry.Blue}) {
      text += kHex[value >> 4];
      text += kHex[value & 0x0F];
    }
    text += ' ';
  }
  text += '>';
  return text;
}

TPdfImage::TPdfImage(TPdfDocument& document, const TBitmap& picture)
    : TPdfXObject(nullptr, document.CompressStreams, document.CodePage()),
      width_(picture.Width()),
      height_(picture.Height()) {
  Attributes().SetName("Type", "XObject");
  Attributes().SetName("Subtype", "Image");
  switch (picture.PixelFormat()) {
    case TPixelFormat::pf8bit:
      AppendPaletteSamples(picture);
      break;
    case TPixelFormat::pf1bit:
    case TPixelFormat::pf4bit:
      AppendPaletteSamples(*RedrawBitmap(picture, TPixelFormat::pf8bit));
      break;
    case TPixelFormat::pf24bit:
    case TPixelFormat::pf32bit:
    case TPixelFormat::pfDevice:
      // The display format is blue, green, red and an unused byte a pixel, so its
      // rows are read as they are, like pf32bit: the same colours a 24-bit redraw
      // would give, without the copy.
      AppendRgbSamples(picture);
      break;
    default:
      AppendRgbSamples(*RedrawBitmap(picture, TPixelFormat::pf24bit));
      break;
  }
  Attributes().SetInteger("Width", width_);
  Attributes().SetInteger("Height", height_);
  Attributes().SetInteger("BitsPerComponent", 8);
}

void TPdfImage::AppendRgbSamples(const TBitmap& bitmap) {
  Attributes().SetName("ColorSpace", "DeviceRGB");
  const std::size_t step = bitmap.PixelFormat() == TPixelFormat::pf24bit ? 3 : 4;
  const auto width = static_cast<std::size_t>(width_);
  for (int row = 0; row < height_; ++row) Writer().AppendBgrAsRgb(bitmap.ScanLine(row), step, width);
}

void TPdfImage::AppendPaletteSamples(const TBitmap& bitmap) {
  // Every TBitmap carries its 256-entry palette, so the palette can always be read.
  auto color_space = TPdfArray::CreateFromNames(nullptr, {"Indexed", "DeviceRGB"});
  color_space->Add(std::make_unique<TPdfNumber>(255));
  color_space->Add(std::make_unique<TPdfRawText>(PaletteHex(bitmap)));
  Attributes().Set("ColorSpace", std::move(color_space));
  const auto width = static_cast<std::size_t>(width_);
  for (int row = 0; row < height_; ++row) Writer().AppendBytes(bitmap.ScanLine(row), width);
}

std::string TPdfDocument::ImageForBitmap(const TBitmap& bitmap) {
  auto image = std::make_unique<TPdfImage>(*this, bitmap);
  TPdfImage* const made = image.get();
  std::string name = "VoxImg" + std::to_string(XObjectCount());
  AddXObject(name, std::move(image));
  // Nothing appends to an image after this point.
  if (background_compression_) {
    try {
      if (!deflate_pool_) deflate_pool_ = std::make_unique<TDeflatePool>();
      made->HandToCompressor(*deflate_pool_);
    } catch (const std::exception&) {
      // The pool could not take the data (no memory for it): the stream keeps its
      // data unchanged and the save deflates it, as for any other stream.
    }
  }
  return name;
}

int TPdfDocument::AddXObject(const std::string& name, std::unique_ptr<TPdfXObject> image) {
  if (FindXObject(name) != nullptr) throw EPdfInvalidValue("AddXObject: dup name " + name);
  if (!image || image->Attributes().TypeName() != "XObject" || image->Attributes().FindValue("Subtype") == nullptr) {
    throw EPdfInvalidValue("AddXObject: invalid TPdfImage " + name);
  }
  TPdfXObject* const registered = xref_->Register(std::move(image));
  return RegisterXObject(registered, name);
}

int TPdfDocument::RegisterXObject(std::unique_ptr<TPdfXObject> object, const std::string& name) {
  if (!object) throw EPdfInvalidValue("RegisterXObject: no AObject");
  if (object->Attributes().TypeName() != "XObject") throw EPdfInvalidValue("RegisterXObject: no XObject");
  return RegisterXObject(xref_->Register(std::move(object)), name);
}

int TPdfDocument::RegisterXObject(TPdfXObject* object, const std::string& name) {
  if (object == nullptr) throw EPdfInvalidValue("RegisterXObject: no AObject");
  if (object->Attributes().TypeName() != "XObject") throw EPdfInvalidValue("RegisterXObject: no XObject");
  if (object->ObjectKind() != TPdfObjectKind::Indirect) {
    // Only objects the registry owns can be named here; a caller's own object goes
    // through the unique_ptr overload, which registers it.
    throw EPdfInvalidValue("RegisterXObject: no AObject");
  }
  if (object->Attributes().FindValue("Name") != nullptr) return -1;
  const auto [entry, added] = xobjectNames_.emplace(name, object);
  if (!added) throw EPdfInvalidValue("RegisterXObject: dup name " + name);
  try {
    const int index = xobjects_->Add(object);
    object->Attributes().SetName("Name", name);
    return index;
  } catch (...) {
    xobjectNames_.erase(entry);
    throw;
  }
}

TPdfXObject* TPdfDocument::FindXObject(std::string_view name) const {
  // Names are given once and never change, so the index answers what a walk
  // through the registry comparing each object's "Name" would.
  const auto found = xobjectNames_.find(name);
  return found != xobjectNames_.end() ? found->second : nullptr;
}

}  // namespace tarnwell::pdf
