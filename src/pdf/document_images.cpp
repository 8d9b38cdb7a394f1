// Images made from bitmaps, and the document's registry of named external objects.
#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>
#include <string_view>

#include "pdf/document.h"
#include "pdf/errors.h"
#include "pdf/indexed_pixels.h"

namespace tarnwell::pdf {

namespace {

constexpr std::string_view kImageNamePrefix = "VoxImg";

// The name ImageForBitmap gives the external object of index `index`.
std::string ImageName(std::size_t index) { return std::string(kImageNamePrefix) + std::to_string(index); }

// The index `name` stands for when it is ImageName(index), written as ImageName
// writes it (no sign, no leading zero).
std::optional<std::size_t> IndexOfImageName(std::string_view name) {
  if (!name.starts_with(kImageNamePrefix)) return std::nullopt;
  const std::string_view digits = name.substr(kImageNamePrefix.size());
  if (digits.empty() || (digits[0] == '0' && digits.size() > 1)) return std::nullopt;
  std::size_t index = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return index;
}

// `picture` as a bitmap whose image is RGB: a palette picture drawn into the display
// format, showing the colours its indices name; any other as it is.
std::unique_ptr<TBitmap> RgbPicture(std::unique_ptr<TBitmap> picture) {
  if (!TBitmap::IsPaletteFormat(picture->PixelFormat())) return picture;
  auto rgb = std::make_unique<TBitmap>(picture->Width(), picture->Height(), TPixelFormat::pfDevice);
  rgb->Draw(*picture);
  return rgb;
}

}  // namespace

std::string PaletteHex(const TBitmap& bitmap) { return PaletteHex(std::span<const TPaletteEntry>(bitmap.Palette())); }

TImageSamples::TImageSamples(std::unique_ptr<TBitmap> bitmap)
    : owned_(bitmap ? std::move(bitmap) : throw EPdfInvalidValue("TPdfImage")), bitmap_(*owned_) {}

TImageSamples::TImageSamples(const TBitmap& bitmap) : bitmap_(bitmap) {}

std::uint64_t TImageSamples::Size() const {
  const std::uint64_t perPixel = TBitmap::IsPaletteFormat(bitmap_.PixelFormat()) ? 1 : 3;
  return std::uint64_t(bitmap_.Width()) * std::uint64_t(bitmap_.Height()) * perPixel;
}

std::uint64_t TImageSamples::MemoryHeld() const {
  return owned_ ? std::uint64_t(owned_->BytesPerRow()) * std::uint64_t(owned_->Height()) : 0;
}

void TImageSamples::WriteTo(TOutputStream& target) const {
  // Samples are made into one small piece at a time, rows split where they must, so
  // that even a single row is never held whole.
  constexpr std::size_t kMaxPieceSize = 64 * 1024;
  const TPixelFormat format = bitmap_.PixelFormat();
  const std::size_t perPixel = TBitmap::IsPaletteFormat(format) ? 1 : 3;
  const std::size_t pieceSize = static_cast<std::size_t>(std::min<std::uint64_t>(kMaxPieceSize, Size()));
  if (pieceSize == 0) return;
  const auto piece = std::make_unique_for_overwrite<std::uint8_t[]>(pieceSize);
  const int width = bitmap_.Width();
  std::size_t used = 0;
  for (int y = 0; y < bitmap_.Height(); ++y) {
    const std::uint8_t* const row = bitmap_.ScanLine(y);
    for (int x = 0; x < width;) {
      if (pieceSize - used < perPixel) {
        target.Write(piece.get(), used);
        used = 0;
      }
      const int run = std::min(width - x, static_cast<int>((pieceSize - used) / perPixel));
      std::uint8_t* out = piece.get() + used;
      switch (format) {
        case TPixelFormat::pf8bit:
          std::copy_n(row + x, run, out);
          break;
        case TPixelFormat::pf1bit:
        case TPixelFormat::pf4bit:
          for (int i = 0; i < run; ++i) out[i] = bitmap_.PixelIndex(x + i, y);
          break;
        case TPixelFormat::pf24bit:
        case TPixelFormat::pf32bit:
        case TPixelFormat::pfDevice: {
          // Blue, green, red (and, beyond 24 bits, an unused byte) a pixel: the
          // display format is read like pf32bit, the colours a 24-bit redraw gives.
          const std::size_t step = format == TPixelFormat::pf24bit ? 3 : 4;
          const std::uint8_t* in = row + std::size_t(x) * step;
          for (int i = 0; i < run; ++i, in += step, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
          }
          break;
        }
        default:
          // 15 and 16 bits a pixel: the colours each pixel shows.
          for (int i = 0; i < run; ++i, out += 3) {
            const TPaletteEntry color = bitmap_.PixelColor(x + i, y);
            out[0] = color.Red;
            out[1] = color.Green;
            out[2] = color.Blue;
          }
          break;
      }
      used += std::size_t(run) * perPixel;
      x += run;
    }
  }
  if (used != 0) target.Write(piece.get(), used);
}

TPdfImage::TPdfImage(TPdfDocument& document, std::unique_ptr<TImageSamples> samples)
    : TPdfXObject(nullptr, document.CompressStreams(), document.CodePage()),
      width_(samples->Bitmap().Width()),
      height_(samples->Bitmap().Height()) {
  const TBitmap& picture = samples->Bitmap();
  Attributes().SetName("Type", "XObject");
  Attributes().SetName("Subtype", "Image");
  if (TBitmap::IsPaletteFormat(picture.PixelFormat())) {
    // Every TBitmap carries its 256-entry palette, so the palette can always be
    // read; 1- and 4-bit indices keep their palette as they are widened to bytes.
    auto colorSpace = TPdfArray::CreateFromNames(nullptr, {"Indexed", "DeviceRGB"});
    colorSpace->Add(std::make_unique<TPdfNumber>(255));
    colorSpace->Add(std::make_unique<TPdfRawText>(PaletteHex(picture)));
    Attributes().Set("ColorSpace", std::move(colorSpace));
  } else {
    Attributes().SetName("ColorSpace", "DeviceRGB");
  }
  Attributes().SetInteger("Width", width_);
  Attributes().SetInteger("Height", height_);
  Attributes().SetInteger("BitsPerComponent", 8);
  SetRawData(std::move(samples));
}

TPdfImage::TPdfImage(TPdfDocument& document, const TBitmap& picture)
    : TPdfImage(document, std::make_unique<TImageSamples>(picture)) {
  MoveRawDataToMemory();
}

TPdfImage::TPdfImage(TPdfDocument& document, std::unique_ptr<TBitmap> picture)
    : TPdfImage(document, std::make_unique<TImageSamples>(std::move(picture))) {}

std::unique_ptr<TPdfImage> TPdfImage::Deflated(TPdfDocument& document, const TBitmap& picture) {
  std::unique_ptr<TPdfImage> image(new TPdfImage(document, std::make_unique<TImageSamples>(picture)));
  // Either way the image no longer refers to the caller's bitmap afterwards.
  if (!image->DeflateNow()) image->MoveRawDataToMemory();
  return image;
}

TPdfImage::TPdfImage(TPdfDocument& document, std::int32_t width, std::int32_t height)
    : TPdfXObject(nullptr, document.CompressStreams(), document.CodePage()), width_(width), height_(height) {
  Attributes().SetName("Type", "XObject");
  Attributes().SetName("Subtype", "Image");
}

std::unique_ptr<TPdfImage> TPdfImage::Indexed(TPdfDocument& document, TIndexedPixels pixels) {
  const std::uint64_t size = pixels.Samples->Size();
  return Indexed(document, pixels.Width, pixels.Height, pixels.Colors, pixels.BitsPerSample,
                 std::make_unique<TMemoryData>(std::move(pixels.Samples), size));
}

std::unique_ptr<TPdfImage> TPdfImage::Indexed(TPdfDocument& document, std::int32_t width, std::int32_t height,
                                              const std::vector<TPaletteEntry>& colors, int bits,
                                              std::unique_ptr<TRawData> samples) {
  if (!samples || colors.empty() || colors.size() > TIndexedPixels::kMaxColors) throw EPdfInvalidValue("TPdfImage");
  std::unique_ptr<TPdfImage> image(new TPdfImage(document, width, height));
  auto colorSpace = TPdfArray::CreateFromNames(nullptr, {"Indexed", "DeviceRGB"});
  colorSpace->Add(std::make_unique<TPdfNumber>(static_cast<std::int32_t>(colors.size()) - 1));
  colorSpace->Add(std::make_unique<TPdfRawText>(PaletteString(colors)));
  image->Attributes().Set("ColorSpace", std::move(colorSpace));
  image->Attributes().SetInteger("Width", width);
  image->Attributes().SetInteger("Height", height);
  image->Attributes().SetInteger("BitsPerComponent", bits);
  image->SetRawData(std::move(samples));
  return image;
}

std::unique_ptr<TPdfImage> TPdfImage::Rgb(TPdfDocument& document, std::int32_t width, std::int32_t height,
                                          std::unique_ptr<TRawData> samples) {
  if (!samples) throw EPdfInvalidValue("TPdfImage");
  std::unique_ptr<TPdfImage> image(new TPdfImage(document, width, height));
  image->Attributes().SetName("ColorSpace", "DeviceRGB");
  image->Attributes().SetInteger("Width", width);
  image->Attributes().SetInteger("Height", height);
  image->Attributes().SetInteger("BitsPerComponent", 8);
  image->SetRawData(std::move(samples));
  return image;
}

TPdfImageMask::TPdfImageMask(TPdfDocument& document, const TBitmap& mask)
    : TPdfImageMask(document, mask.Width(), mask.Height(), [&mask]() -> std::unique_ptr<TRawData> {
        std::unique_ptr<THeapMemoryStream> samples = MaskSamples(mask);
        const std::uint64_t size = samples->Size();
        return std::make_unique<TMemoryData>(std::move(samples), size);
      }()) {}

TPdfImageMask::TPdfImageMask(TPdfDocument& document, std::int32_t width, std::int32_t height,
                             std::unique_ptr<TRawData> samples)
    : TPdfXObject(nullptr, document.CompressStreams(), document.CodePage()) {
  if (!samples) throw EPdfInvalidValue("TPdfImage");
  Attributes().SetName("Type", "XObject");
  Attributes().SetName("Subtype", "Image");
  Attributes().Set("ImageMask", std::make_unique<TPdfRawText>("true"));
  Attributes().SetInteger("Width", width);
  Attributes().SetInteger("Height", height);
  Attributes().SetInteger("BitsPerComponent", 1);
  SetRawData(std::move(samples));
}

std::string TPdfDocument::ImageForBitmap(const TBitmap& bitmap) {
  // With background compression the samples are deflated here, as they are made:
  // the caller's bitmap is not kept, so they could otherwise only wait whole.
  std::unique_ptr<TPdfImage> image =
      backgroundCompression_ ? TPdfImage::Deflated(*this, bitmap) : std::make_unique<TPdfImage>(*this, bitmap);
  std::string name = ImageName(xobjects_.size());
  AddXObject(name, std::move(image));
  return name;
}

std::string TPdfDocument::ImageForBitmap(std::unique_ptr<TBitmap> bitmap) {
  auto image = std::make_unique<TPdfImage>(*this, std::move(bitmap));
  TPdfImage* const made = image.get();
  std::string name = ImageName(xobjects_.size());
  AddXObject(name, std::move(image));
  HandToPool(*made);
  return name;
}

std::string TPdfDocument::ImageForBitmap(std::unique_ptr<TBitmap> bitmap, std::unique_ptr<TBitmap> mask,
                                         bool indexed) {
  if (!mask && !indexed) return ImageForBitmap(std::move(bitmap));
  if (!bitmap) throw EPdfInvalidValue("TPdfImage");
  if (mask && (mask->Width() != bitmap->Width() || mask->Height() != bitmap->Height())) {
    throw EPdfInvalidValue("TPdfImage");
  }
  // Everything that may fail comes before anything is registered: an image is
  // added with its mask or not at all.
  std::unique_ptr<TPdfImage> image;
  if (indexed) {
    if (std::optional<TIndexedPixels> pixels = IndexPixels(*bitmap, mask.get())) {
      image = TPdfImage::Indexed(*this, std::move(*pixels));
      const std::uint64_t pixelCount = std::uint64_t(bitmap->Width()) * std::uint64_t(bitmap->Height());
      if (pixelCount <= kPaletteTrialPixels) {
        // Small pictures are made both ways and the smaller kept: there the colour
        // table can outweigh what the shorter samples save. Each is deflated here,
        // and the one kept is not deflated again.
        auto rgb = std::make_unique<TPdfImage>(*this, RgbPicture(std::move(bitmap)));
        if (rgb->WrittenSize() <= image->WrittenSize()) image = std::move(rgb);
      }
      bitmap.reset();
    }
  }
  if (!image) image = std::make_unique<TPdfImage>(*this, std::move(bitmap));
  std::unique_ptr<TPdfImageMask> maskImage;
  if (mask) {
    maskImage = std::make_unique<TPdfImageMask>(*this, *mask);
    mask.reset();
  }
  TPdfImage* const made = image.get();
  std::string name = ImageName(xobjects_.size());
  AddXObject(name, std::move(image));
  if (maskImage) {
    TPdfImageMask* const registered = xref_->Register(std::move(maskImage));
    made->Attributes().SetValue("Mask", registered);
    HandToPool(*registered);
  }
  HandToPool(*made);
  return name;
}

std::string TPdfDocument::ImageForRows(TPictureRows& rows, bool indexed) {
  const std::int32_t width = rows.Width();
  const std::int32_t height = rows.Height();
  const bool masked = rows.HasMask();
  std::unique_ptr<TPdfImage> image;
  if (indexed) {
    const std::unique_ptr<TRowReader> first = rows.NewReader(true, masked);
    if (std::shared_ptr<const TColorTable> colors = FindRowColors(*first, width, height, masked)) {
      const std::vector<TPaletteEntry>& found = colors->Colors();
      const int bits = BitsForColors(found.size());
      image = TPdfImage::Indexed(*this, width, height, found, bits,
                                 std::make_unique<TRowSamples>(rows.NewReader(true, masked), width, height, std::move(colors), masked));
      if (std::uint64_t(width) * std::uint64_t(height) <= kPaletteTrialPixels) {
        // As for a bitmap: a small picture is made both ways, each deflated here,
        // and the smaller kept, RGB on a tie.
        std::unique_ptr<TPdfImage> rgb = TPdfImage::Rgb(
            *this, width, height,
            std::make_unique<TRowSamples>(rows.NewReader(true, false), width, height, TRowSamples::TKind::Rgb));
        if (rgb->WrittenSize() <= image->WrittenSize()) image = std::move(rgb);
      }
    }
  }
  if (!image) {
    image = TPdfImage::Rgb(
        *this, width, height,
        std::make_unique<TRowSamples>(rows.NewReader(true, false), width, height, TRowSamples::TKind::Rgb));
  }
  std::unique_ptr<TPdfImageMask> maskImage;
  if (masked) {
    maskImage = std::make_unique<TPdfImageMask>(
        *this, width, height, std::make_unique<TRowSamples>(rows.NewReader(false, true), width, height, TRowSamples::TKind::Mask));
  }
  // Samples that are not handed to the pool are read here, before anything is
  // registered: deflated when writing would deflate them, else kept at their size.
  const bool handOver = backgroundCompression_ && rows.Lasting();
  for (TPdfStream* const stream : {static_cast<TPdfStream*>(image.get()), static_cast<TPdfStream*>(maskImage.get())}) {
    if (stream == nullptr) continue;
    if (!stream->WillDeflate()) {
      stream->Compact();
    } else if (!handOver) {
      stream->DeflateNow();
    }
  }
  TPdfImage* const made = image.get();
  std::string name = ImageName(xobjects_.size());
  AddXObject(name, std::move(image));
  if (maskImage) {
    TPdfImageMask* const registered = xref_->Register(std::move(maskImage));
    made->Attributes().SetValue("Mask", registered);
    if (handOver) HandToPool(*registered);
  }
  if (handOver) HandToPool(*made);
  return name;
}

void TPdfDocument::HandToPool(TPdfStream& stream) {
  // Nothing appends to the stream after this point.
  if (backgroundCompression_) {
    try {
      if (!deflatePool_) deflatePool_ = std::make_unique<TDeflatePool>();
      stream.HandToCompressor(*deflatePool_);
    } catch (const std::exception&) {
      // The pool could not take the data (no memory for it): the stream keeps it
      // and the save deflates it, as for any other stream.
    }
  }
  stream.Compact();
}

void TPdfDocument::WaitForImageRoom(std::uint64_t bytes) {
  // A pool not made yet holds nothing.
  if (backgroundCompression_ && deflatePool_) deflatePool_->WaitForRoom(bytes);
}

int TPdfDocument::AddXObject(const std::string& name, std::unique_ptr<TPdfXObject> image) {
  if (XObjectIndex(name)) throw EPdfInvalidValue("AddXObject: dup name " + name);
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
  if (XObjectIndex(name)) throw EPdfInvalidValue("RegisterXObject: dup name " + name);
  const std::size_t index = xobjects_.size();
  const bool namedByIndex = IndexOfImageName(name) == index;
  xobjects_.push_back({object->ObjectNumber(), namedByIndex});
  try {
    if (!namedByIndex) otherXObjectNames_.emplace(name, index);
    object->Attributes().SetName("Name", name);
  } catch (...) {
    otherXObjectNames_.erase(name);
    xobjects_.pop_back();
    throw;
  }
  return static_cast<int>(index);
}

std::optional<std::size_t> TPdfDocument::XObjectIndex(std::string_view name) const {
  // Names are given once and never change, so this answers what a walk through the
  // registry comparing each object's "Name" would.
  if (const auto found = otherXObjectNames_.find(name); found != otherXObjectNames_.end()) return found->second;
  const std::optional<std::size_t> index = IndexOfImageName(name);
  if (index && *index < xobjects_.size() && xobjects_[*index].NamedByIndex) return index;
  return std::nullopt;
}

std::int32_t TPdfDocument::XObjectNumber(std::string_view name) const {
  const std::optional<std::size_t> index = XObjectIndex(name);
  return index ? xobjects_[*index].Number : 0;
}

TPdfXObject* TPdfDocument::FindXObject(std::string_view name) const {
  const std::int32_t number = XObjectNumber(name);
  return number != 0 ? dynamic_cast<TPdfXObject*>(xref_->ObjectByNumber(number)) : nullptr;
}

}  // namespace tarnwell::pdf
