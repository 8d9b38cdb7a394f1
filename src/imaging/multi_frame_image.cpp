#include "imaging/multi_frame_image.h"

#include <FreeImage.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string_view>

#include "imaging/buffered_file.h"
#include "imaging/gif_data_length.h"
#include "imaging/gif_frame_view.h"
#include "imaging/image_library.h"

namespace tarnwell::imaging {
namespace {

// An icon file: a 6-byte header holding the count, then a 16-byte directory entry
// for each icon, holding where its image starts.
constexpr std::int64_t kIconHeaderSize = 6;
constexpr std::int64_t kIconEntrySize = 16;
constexpr std::int64_t kIconImageOffsetInEntry = 12;

// The frames FreeImage counts in a file of `fileSize` bytes, less those the file
// cannot hold. An icon's count is a 16-bit field of its 6-byte header, and every
// frame it counts needs a 16-byte directory entry after it: a count beyond what
// the file has room for is not believed, else a few damaged bytes would stand
// for tens of thousands of frames, each of them an error of its own.
int HoldableFrameCount(FREE_IMAGE_FORMAT type, int counted, std::int64_t fileSize) {
  if (type != FIF_ICO) return counted;
  const std::int64_t room = fileSize > kIconHeaderSize ? (fileSize - kIconHeaderSize) / kIconEntrySize : 0;
  return static_cast<int>(std::min<std::int64_t>(counted, room));
}

std::uint32_t LittleEndian(const std::uint8_t* bytes, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

// Whether FreeImage may decode icon `index` of `file`. Its icon reader sizes a
// frame's rows from the bitmap header's width, height and bit count without
// checking them: a negative width or height, or a bit count it does not know
// (which it allocates as 8 bits a pixel), makes it read more pixel bytes than the
// frame it allocated holds. Such a frame is refused before FreeImage reads it. An
// icon stored as PNG is left to FreeImage's PNG reader, which FreeImage takes only
// for the whole 8-byte signature: anything else is read as a bitmap header.
bool IconFrameIsDecodable(TBufferedFile& file, int index) {
  constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const std::int64_t position = file.Tell();
  std::uint8_t offset[4];
  std::uint8_t header[16];
  const bool read = file.Seek(kIconHeaderSize + kIconEntrySize * index + kIconImageOffsetInEntry, SEEK_SET) == 0 &&
                    file.Read(offset, sizeof offset, 1) == 1 && file.Seek(LittleEndian(offset, 4), SEEK_SET) == 0 &&
                    file.Read(header, sizeof header, 1) == 1;
  file.Seek(position, SEEK_SET);
  if (!read) return false;
  if (std::equal(std::begin(kPngSignature), std::end(kPngSignature), header)) return true;
  const auto width = static_cast<std::int32_t>(LittleEndian(header + 4, 4));
  const auto height = static_cast<std::int32_t>(LittleEndian(header + 8, 4));
  const std::uint32_t bits = LittleEndian(header + 14, 2);
  const bool knownBits = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
  return width > 0 && height > 0 && knownBits;
}

// Whether FreeImage's decoding of a GIF frame reached the last pixel it decodes:
// the right end of the bottom row, or of the last row of the last interlace pass
// (the bottom odd row). A frame's bitmap starts with every pixel at palette entry 0
// and the decoder fills it in that order, so a pixel other than 0 there shows that
// the data held every pixel, without counting them.
bool LastDecodedPixelSet(FIBITMAP* dib, bool interlaced) {
  const unsigned width = FreeImage_GetWidth(dib);
  const unsigned height = FreeImage_GetHeight(dib);
  const unsigned bpp = FreeImage_GetBPP(dib);
  if (width == 0 || height == 0 || (bpp != 1 && bpp != 4 && bpp != 8)) return false;
  const unsigned row = interlaced && height >= 2 ? (height % 2 == 0 ? height - 1 : height - 2) : height - 1;
  // FreeImage's scan line 0 is the bottom row.
  const BYTE* line = FreeImage_GetScanLine(dib, static_cast<int>(height - 1 - row));
  const unsigned x = width - 1;
  const unsigned perByte = 8 / bpp;
  return ((line[x / perByte] >> (8 - bpp * (x % perByte + 1))) & ((1u << bpp) - 1)) != 0;
}

}  // namespace

TMultiFrameImage::TMultiFrameImage(const TImageLibrary&) {}

TMultiFrameImage::~TMultiFrameImage() { CloseMultiFrameImage(); }

void TMultiFrameImage::OpenMultiFrameImage(const std::string& path, TDamagedGif damaged, TGifIndices indices) {
  CloseMultiFrameImage();
  CurrentPageIndex = 0;
  gifIndices_ = indices;
  decoderMessage_.clear();
  const TImageLibrary::TMessageCapture capture(decoderMessage_);
  std::unique_ptr<TBufferedFile> file = TBufferedFile::Open(path);
  if (!file) return;
  const FREE_IMAGE_FORMAT type = FreeImage_GetFileTypeFromHandle(file->IO(), file->Handle(), 0);
  if (type == FIF_UNKNOWN) return;
  TGifIndex index;
  if (type == FIF_GIF) index = ReadGifIndex(*file);
  if (file->Seek(0, SEEK_SET) != 0) return;
  FIMULTIBITMAP* image = FreeImage_OpenMultiBitmapFromHandle(type, file->IO(), file->Handle(), 0);
  if (!image) return;
  currentImage_ = image;
  imageType_ = type;
  currentFile_ = std::move(file);
  currentPath_ = path;
  frameCount_ = HoldableFrameCount(type, FreeImage_GetPageCount(image), currentFile_->Size());
  // FreeImage counts a GIF's frames with a walk of its blocks like the index's own;
  // the two agree unless the file changed in between.
  framesByView_ = type == FIF_GIF && index.Complete && index.Frames.size() == static_cast<std::size_t>(frameCount_);
  // FreeImage gives up on a GIF whose walk breaks off; the index knows where each
  // whole frame lies, and each is read through a view that ends it properly.
  if (type == FIF_GIF && !index.Complete && frameCount_ == 0 && damaged == TDamagedGif::WholeFrames) {
    frameCount_ = static_cast<int>(index.WholeFrames());
    framesByView_ = true;
  }
  gifIndex_ = std::move(index);
}

std::string TMultiFrameImage::DamageText() const {
  if (imageType_ != FIF_GIF || gifIndex_.Complete) return {};
  const std::size_t whole = gifIndex_.WholeFrames();
  std::string reason;
  switch (gifIndex_.Damage) {
    case TGifDamage::None:
    case TGifDamage::NoTrailer: reason = "the file ends without its trailer"; break;
    case TGifDamage::EndsInHeader: reason = "the file ends inside its header"; break;
    case TGifDamage::EndsInExtension: reason = "the file ends inside an extension block"; break;
    case TGifDamage::EndsInFrame: reason = "the file ends inside frame " + std::to_string(whole + 1); break;
    case TGifDamage::UnknownBlock: reason = "unknown block at byte " + std::to_string(gifIndex_.DamageOffset); break;
  }
  const std::string where = whole == 0 ? "before its first frame" : "after frame " + std::to_string(whole);
  return currentPath_ + " is damaged " + where + " (" + reason + ")";
}

void TMultiFrameImage::CloseMultiFrameImage() {
  if (!currentImage_) return;
  UnlockFrame();
  if (headerImage_) FreeImage_CloseMultiBitmap(headerImage_, 0);
  headerImage_ = nullptr;
  FreeImage_CloseMultiBitmap(currentImage_, 0);
  currentImage_ = nullptr;
  imageType_ = FIF_UNKNOWN;
  currentFile_.reset();
  currentPath_.clear();
  frameCount_ = 0;
  gifIndex_ = {};
  framesByView_ = false;
}

int TMultiFrameImage::FrameCount() const {
  return frameCount_;
}

void TMultiFrameImage::LockFrame(int index) {
  UnlockFrame();
  requestedIndex_ = index;
  refusedSize_.reset();
  libraryGaveNothing_ = false;
  declaredPixels_ = dataPixels_ = 0;
  if (!currentImage_ || index < 0 || index >= FrameCount()) return;
  const TImageLibrary::TMessageCapture capture(decoderMessage_);
  if (imageType_ == FIF_ICO && !IconFrameIsDecodable(*currentFile_, index)) return;
  // FreeImage allocates a frame whole before it decodes it: refuse one too large
  // first, and one without pixels, which it cannot allocate at all.
  const std::optional<TFrameSize> declared = DeclaredSize(index);
  if (declared && (declared->Width == 0 || declared->Height == 0 ||
                   std::uint64_t{declared->Width} * declared->Height > pdf::TBitmap::kMaxPixels)) {
    refusedSize_ = declared;
    return;
  }
  if (framesByView_) {
    const std::size_t at = static_cast<std::size_t>(index);
    loadedPage_ = LoadGifFrame(*currentFile_, gifIndex_, at, gifIndices_ == TGifIndices::Whole);
    currentPage_ = loadedPage_.get();
    if (currentPage_) {
      const TGifFrameEntry& entry = gifIndex_.Frames[at];
      declaredPixels_ = std::uint64_t{entry.Width} * entry.Height;
      dataPixels_ = LastDecodedPixelSet(currentPage_, entry.Interlaced())
                        ? declaredPixels_
                        : GifFramePixelsInData(*currentFile_, entry, declaredPixels_);
    }
  } else {
    currentPage_ = FreeImage_LockPage(currentImage_, index);
  }
  libraryGaveNothing_ = currentPage_ == nullptr;
}

void TMultiFrameImage::UnlockFrame() {
  if (loadedPage_) {
    loadedPage_.reset();
  } else if (currentPage_) {
    FreeImage_UnlockPage(currentImage_, currentPage_, FALSE);
  }
  currentPage_ = nullptr;
}

unsigned TMultiFrameImage::FrameWidth() const {
  return currentPage_ ? FreeImage_GetWidth(currentPage_) : 0;
}

unsigned TMultiFrameImage::FrameHeight() const {
  return currentPage_ ? FreeImage_GetHeight(currentPage_) : 0;
}

unsigned TMultiFrameImage::FrameBitsPerPixel() const {
  return currentPage_ ? FreeImage_GetBPP(currentPage_) : 0;
}

std::optional<TMultiFrameImage::TFrameSize> TMultiFrameImage::LogicalScreen() const {
  // The header: "GIF89a", then the screen's width and height, 16 bits each.
  const std::vector<std::uint8_t>& header = gifIndex_.Screen;
  if (imageType_ != FIF_GIF || header.size() < 10) return std::nullopt;
  return TFrameSize{LittleEndian(header.data() + 6, 2), LittleEndian(header.data() + 8, 2)};
}

std::string TMultiFrameImage::DecoderMessage() const {
  return decoderMessage_;
}

std::optional<TMultiFrameImage::TFrameSize> TMultiFrameImage::DeclaredFrameSize(int index) {
  if (!currentImage_ || index < 0 || index >= frameCount_) return std::nullopt;
  return DeclaredSize(index);
}

std::optional<std::uint32_t> TMultiFrameImage::FrameDelay(int index) const {
  const auto at = static_cast<std::size_t>(index);
  if (imageType_ != FIF_GIF || index < 0 || index >= frameCount_ || at >= gifIndex_.Frames.size()) {
    return std::nullopt;
  }
  return std::uint32_t{gifIndex_.Frames[at].Delay} * 10;
}

std::optional<TMultiFrameImage::TFrameSize> TMultiFrameImage::DeclaredSize(int index) {
  const auto at = static_cast<std::size_t>(index);
  if (imageType_ == FIF_GIF) {
    if (at >= gifIndex_.Frames.size()) return std::nullopt;
    return TFrameSize{gifIndex_.Frames[at].Width, gifIndex_.Frames[at].Height};
  }
  // Every other type FreeImage can lock a page of (TIFF, ICO, WebP, JPEG-XR, JPEG 2000)
  // loads a page's header alone when asked to.
  if (!headerImage_) {
    headerImage_ = FreeImage_OpenMultiBitmapFromHandle(static_cast<FREE_IMAGE_FORMAT>(imageType_), currentFile_->IO(),
                                                       currentFile_->Handle(), FIF_LOAD_NOPIXELS);
    if (!headerImage_) return std::nullopt;
  }
  FIBITMAP* header = FreeImage_LockPage(headerImage_, index);
  if (!header) return std::nullopt;
  const TFrameSize size{FreeImage_GetWidth(header), FreeImage_GetHeight(header)};
  FreeImage_UnlockPage(headerImage_, header, FALSE);
  return size;
}

std::string TMultiFrameImage::IncompleteFrameText() const {
  if (!currentPage_ || dataPixels_ >= declaredPixels_) return {};
  std::string name = FrameName();
  name[0] = 'F';
  return name + " is incomplete: its image data ends after " + std::to_string(dataPixels_) + " of " +
         std::to_string(declaredPixels_) + " pixels";
}

std::string TMultiFrameImage::NotAGifText() const {
  // FreeImage's short names. It identifies every portable bitmap, grey map or
  // pixel map as its first reader of them, "PBM" or "PBMRAW", whatever the file
  // holds: they go by their family's name.
  const FREE_IMAGE_FORMAT type = static_cast<FREE_IMAGE_FORMAT>(imageType_);
  const bool anyMap = type == FIF_PBM || type == FIF_PBMRAW || type == FIF_PGM || type == FIF_PGMRAW ||
                      type == FIF_PPM || type == FIF_PPMRAW;
  const std::string name = anyMap ? "PNM" : FreeImage_GetFormatFromFIF(type);
  const bool vowel = !name.empty() && std::string_view("AEIOU").find(name[0]) != std::string_view::npos;
  return currentPath_ + " is not a GIF image (it is " + (vowel ? "an " : "a ") + name + " image)";
}

std::string TMultiFrameImage::FrameName() const {
  return "frame " + std::to_string(static_cast<long long>(requestedIndex_) + 1) + " of " + currentPath_;
}

TFrameLock::TFrameLock(TMultiFrameImage& image, int index) : image_(image) {
  image_.LockFrame(index);
}

TFrameLock::~TFrameLock() { image_.UnlockFrame(); }

}  // namespace tarnwell::imaging
