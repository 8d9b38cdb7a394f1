#include "jobs/verification.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "imaging/animation_canvas.h"
#include "imaging/multi_frame_image.h"
#include "pdf/bitmap.h"
#include "pdf/file_reader.h"

namespace tarnwell::jobs {

namespace {

using pdf::TPdfDictionaryValue;
using pdf::TPdfFileReader;
using pdf::TPdfValue;

// A difference found: the result's text.
struct TDifference {
  std::string Text;
};

std::string PageName(std::size_t index) { return "page " + std::to_string(index + 1); }

std::string FrameName(const TPageSource& source) {
  return "frame " + std::to_string(source.FrameIndex + 1) + " of " + source.Path;
}

std::string Hex(const std::uint8_t* rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
  return text;
}

// The frames of one GIF file, decoded again in frame order, as the conversion made
// the pictures of its pages.
class TFrameSource {
 public:
  TFrameSource(const imaging::TImageLibrary& library, bool asShown) : images_(library), asShown_(asShown) {}

  // The picture frame `frameIndex` of `path` became: the frame as stored (its
  // palette indices and palette for a palette frame, else the display format), or
  // the animation's screen once every frame up to it is drawn, with the
  // transparent pixels' mask. Throws what the image source throws.
  imaging::TShownFrame Picture(const std::string& path, int input, int frameIndex) {
    if (path != path_ || input != input_ || frameIndex <= drawn_) Open(path, input);
    const int frameCount = images_.FrameCount();
    if (frameIndex >= frameCount) {
      throw std::runtime_error(path + " has " + std::to_string(frameCount) + " frames now");
    }
    if (!canvas_) {
      const imaging::TFrameLock frame(images_, frameIndex);
      drawn_ = frameIndex;
      return imaging::TShownFrame{images_.CreateFrameBitmap(true), nullptr};
    }
    // Every frame before it is drawn underneath, as the conversion drew it; a frame
    // that cannot be drawn leaves the canvas as it was, there as here.
    for (int frame = drawn_ + 1; frame < frameIndex; ++frame) {
      const imaging::TFrameLock lock(images_, frame);
      try {
        canvas_->DrawFrame(images_);
      } catch (const std::bad_alloc&) {
        throw;
      } catch (const std::exception&) {
      }
    }
    const imaging::TFrameLock lock(images_, frameIndex);
    drawn_ = frameIndex;
    canvas_->DrawFrame(images_);
    return canvas_->Shown();
  }

 private:
  void Open(const std::string& path, int input) {
    canvas_.reset();
    images_.OpenMultiFrameImage(path, imaging::TDamagedGif::WholeFrames);
    path_ = path;
    input_ = input;
    drawn_ = -1;
    if (asShown_) {
      if (const auto screen = images_.LogicalScreen()) canvas_ = std::make_unique<imaging::TAnimationCanvas>(*screen);
    }
  }

  imaging::TMultiFrameImage images_;
  bool asShown_;
  std::string path_;
  int input_ = -1;
  int drawn_ = -1;
  std::unique_ptr<imaging::TAnimationCanvas> canvas_;
};

const TPdfValue* Entry(const TPdfDictionaryValue& dictionary, std::string_view key) {
  const auto found = dictionary.find(key);
  return found == dictionary.end() || found->second.IsNull() ? nullptr : &found->second;
}

// The page's dictionary entry `key`, resolved, looked for in its parents too, as
// the page inherits it.
TPdfValue Inherited(TPdfFileReader& reader, std::int64_t page, std::string_view key) {
  TPdfValue node = reader.Resolve(TPdfValue{pdf::TPdfReference{page, 0}});
  for (int depth = 0; depth < 64 && node.Dictionary() != nullptr; ++depth) {
    if (const TPdfValue* value = Entry(*node.Dictionary(), key)) return reader.Resolve(*value);
    const TPdfValue* parent = Entry(*node.Dictionary(), "Parent");
    if (parent == nullptr || parent->Reference() == nullptr) break;
    node = reader.Resolve(*parent);
  }
  return TPdfValue{};
}

// The images drawn on a page: the image objects among its /XObject resources.
std::vector<std::int64_t> PageImages(TPdfFileReader& reader, std::int64_t page) {
  std::vector<std::int64_t> images;
  const TPdfValue resources = Inherited(reader, page, "Resources");
  if (resources.Dictionary() == nullptr) return images;
  const TPdfValue* xobjectsValue = Entry(*resources.Dictionary(), "XObject");
  if (xobjectsValue == nullptr) return images;
  const TPdfValue xobjects = reader.Resolve(*xobjectsValue);
  if (xobjects.Dictionary() == nullptr) throw pdf::EPdfReadError("its /XObject resources are no dictionary");
  for (const auto& [name, value] : *xobjects.Dictionary()) {
    if (value.Reference() == nullptr) throw pdf::EPdfReadError("its external object /" + name + " is no reference");
    images.push_back(value.Reference()->Number);
  }
  return images;
}

// The picture a page must show, decoded again, or why it could not be.
struct TExpected {
  std::optional<imaging::TShownFrame> Picture;  // none for a blank page
  std::string Problem;
};

// Compares page `index` (object `page`) with `picture`; a difference, or nothing.
std::optional<TDifference> ComparePage(TPdfFileReader& reader, std::size_t index, std::int64_t page,
                                       const TPageSource& source, const imaging::TShownFrame* picture) {
  const std::string pageName = PageName(index);
  const std::vector<std::int64_t> images = PageImages(reader, page);
  if (picture == nullptr) {
    if (!images.empty()) return TDifference{pageName + " has an image where it should be blank"};
    return std::nullopt;
  }
  if (images.size() != 1) {
    return TDifference{pageName + " has " + std::to_string(images.size()) + " images where it should show " +
                       FrameName(source)};
  }
  const pdf::TBitmap& pixels = *picture->Pixels;
  const int width = pixels.Width();
  const int height = pixels.Height();
  const std::string frameSize = std::to_string(width) + " x " + std::to_string(height);
  const TPdfValue mediaBox = Inherited(reader, page, "MediaBox");
  const pdf::TPdfArrayValue* box = mediaBox.Array();
  const auto boxIs = [box](std::size_t i, std::int64_t value) {
    return (*box)[i].Integer() != nullptr && *(*box)[i].Integer() == value;
  };
  if (box == nullptr || box->size() != 4 || !boxIs(0, 0) || !boxIs(1, 0) || !boxIs(2, width) || !boxIs(3, height)) {
    return TDifference{pageName + " is not " + frameSize + " units large as " + FrameName(source) + " is"};
  }
  const pdf::TReadImage image = reader.Image(images.front());
  if (image.StencilMask) return TDifference{pageName + " shows a stencil mask where it should show " + FrameName(source)};
  if (image.Width != width || image.Height != height) {
    return TDifference{pageName + "'s image is " + std::to_string(image.Width) + " x " + std::to_string(image.Height) +
                       " pixels where " + FrameName(source) + " is " + frameSize};
  }
  std::optional<pdf::TReadImage> mask;
  if (image.MaskNumber) {
    mask = reader.Image(*image.MaskNumber);
    if (!mask->StencilMask || mask->Width != width || mask->Height != height) {
      return TDifference{pageName + "'s image has a mask that is no stencil mask of its size"};
    }
  }
  TPdfFileReader::TRows rows(reader, image);
  std::optional<TPdfFileReader::TRows> maskRows;
  if (mask) maskRows.emplace(reader, *mask);
  const pdf::TBitmap* const transparent = picture->Mask.get();
  // A frame as stored comes as its palette indices (a quarter of the memory of its
  // colours, and less to make), others in the display format.
  const pdf::TPixelFormat format = pixels.PixelFormat();
  const bool byIndex = format == pdf::TPixelFormat::pf8bit;
  std::uint8_t colours[256][3];
  for (std::size_t i = 0; i < 256; ++i) {
    colours[i][0] = pixels.Palette()[i].Red;
    colours[i][1] = pixels.Palette()[i].Green;
    colours[i][2] = pixels.Palette()[i].Blue;
  }
  const auto colourAt = [&](const std::uint8_t* frameRow, int x, int y, std::uint8_t* rgb) {
    if (byIndex) {
      std::memcpy(rgb, colours[frameRow[x]], 3);
    } else if (format == pdf::TPixelFormat::pfDevice || format == pdf::TPixelFormat::pf32bit) {
      rgb[0] = frameRow[4 * x + 2];
      rgb[1] = frameRow[4 * x + 1];
      rgb[2] = frameRow[4 * x];
    } else {
      const pdf::TPaletteEntry colour = pixels.PixelColor(x, y);
      rgb[0] = colour.Red;
      rgb[1] = colour.Green;
      rgb[2] = colour.Blue;
    }
  };
  for (int y = 0; y < height; ++y) {
    const std::vector<std::uint8_t>& row = rows.Next();
    const std::vector<std::uint8_t>* maskRow = maskRows ? &maskRows->Next() : nullptr;
    const std::uint8_t* const frameRow = pixels.ScanLine(y);
    // Where nothing shows through, the colours alone are compared, in one run over
    // the row; the first difference, if any, is then looked at below.
    int x = 0;
    if (transparent == nullptr && maskRow == nullptr) {
      const std::uint8_t* found = row.data();
      if (byIndex) {
        while (x < width && std::memcmp(found, colours[frameRow[x]], 3) == 0) {
          ++x;
          found += 3;
        }
      } else if (format == pdf::TPixelFormat::pfDevice) {
        const std::uint8_t* expected = frameRow;
        while (x < width && found[0] == expected[2] && found[1] == expected[1] && found[2] == expected[0]) {
          ++x;
          found += 3;
          expected += 4;
        }
      }
    }
    for (; x < width; ++x) {
      const bool frameTransparent = transparent != nullptr && transparent->PixelIndex(x, y) != 0;
      const bool fileTransparent = maskRow != nullptr && (*maskRow)[static_cast<std::size_t>(x)] != 0;
      std::uint8_t expected[3];
      colourAt(frameRow, x, y, expected);
      const std::uint8_t* const found = row.data() + 3 * static_cast<std::size_t>(x);
      std::string what;
      if (fileTransparent && !frameTransparent) {
        what = "the file leaves it transparent where " + FrameName(source) + " has " + Hex(expected);
      } else if (!fileTransparent && frameTransparent) {
        what = "the file has " + Hex(found) + " where " + FrameName(source) + " is transparent";
      } else if (!frameTransparent && std::memcmp(found, expected, 3) != 0) {
        what = "the file has " + Hex(found) + " where " + FrameName(source) + " has " + Hex(expected);
      }
      if (!what.empty()) {
        return TDifference{pageName + " differs at pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                           ") (x, y from the top left, from 0): " + what};
      }
    }
  }
  rows.CheckEnd();
  if (maskRows) maskRows->CheckEnd();
  return std::nullopt;
}

}  // namespace

std::string VerifiedText(int pageCount) {
  return "verified: " + std::to_string(pageCount) + (pageCount == 1 ? " page" : " pages") + ", every pixel equal";
}

namespace {

TVerifyResult Verify(const std::string& pdfPath, const std::vector<TPageSource>& pages,
                     const imaging::TImageLibrary& library, bool asShown) {
  TVerifyResult result;
  result.PageCount = static_cast<int>(pages.size());
  std::unique_ptr<TPdfFileReader> reader;
  std::vector<std::int64_t> pageNumbers;
  try {
    reader = std::make_unique<TPdfFileReader>(std::make_unique<pdf::TFileSource>(pdfPath));
    pageNumbers = reader->PageNumbers();
  } catch (const pdf::EPdfReadError& e) {
    result.Text = pdfPath + " cannot be read back: " + e.what();
    return result;
  }
  if (pageNumbers.size() != pages.size()) {
    result.Text = pdfPath + " has " + std::to_string(pageNumbers.size()) + " pages where " +
                  std::to_string(pages.size()) + " were made";
    return result;
  }
  // The frames are decoded again on a thread of their own, one page ahead of the
  // page being read back, so that a machine of more than one core does both at
  // once. At most two pictures are held.
  TFrameSource frames(library, asShown);
  const auto decode = [&frames, &pages](std::size_t index) {
    TExpected expected;
    const TPageSource& source = pages[index];
    if (!source.HasImage) return expected;
    try {
      expected.Picture = frames.Picture(source.Path, source.Input, source.FrameIndex);
      if (!expected.Picture->Pixels) expected.Problem = FrameName(source) + " cannot be decoded again";
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& e) {
      expected.Problem = FrameName(source) + " cannot be decoded again: " + e.what();
    }
    return expected;
  };
  // Destroyed before `frames`: a decode still under way is waited for.
  std::future<TExpected> ahead;
  if (!pages.empty()) ahead = std::async(std::launch::async, decode, 0);
  for (std::size_t index = 0; index < pages.size(); ++index) {
    const TPageSource& source = pages[index];
    TExpected expected = ahead.get();
    if (index + 1 < pages.size()) ahead = std::async(std::launch::async, decode, index + 1);
    if (!expected.Problem.empty()) {
      result.Text = expected.Problem + " to check " + PageName(index);
      return result;
    }
    const std::optional<imaging::TShownFrame>& picture = expected.Picture;
    try {
      if (const std::optional<TDifference> difference =
              ComparePage(*reader, index, pageNumbers[index], source, picture ? &*picture : nullptr)) {
        result.Text = difference->Text;
        return result;
      }
    } catch (const pdf::EPdfReadError& e) {
      result.Text = PageName(index) + " cannot be read back: " + e.what();
      return result;
    }
  }
  result.Passed = true;
  result.Text = VerifiedText(result.PageCount);
  return result;
}

}  // namespace

TVerifyResult VerifyWrittenFile(const std::string& pdfPath, const std::vector<TPageSource>& pages,
                                const imaging::TImageLibrary& library, bool asShown) {
  try {
    return Verify(pdfPath, pages, library, asShown);
  } catch (const std::bad_alloc&) {
    return TVerifyResult{false, static_cast<int>(pages.size()), "not enough memory to check " + pdfPath};
  } catch (const std::system_error& e) {
    // No thread could be started for the decoding.
    return TVerifyResult{false, static_cast<int>(pages.size()), "cannot check " + pdfPath + ": " + e.what()};
  }
}

}  // namespace tarnwell::jobs
