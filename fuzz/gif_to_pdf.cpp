#include "gif_to_pdf.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <typeinfo>
#include <vector>

#include "imaging/animation_canvas.h"
#include "imaging/buffered_file.h"
#include "imaging/errors.h"
#include "imaging/frame_rows.h"
#include "imaging/gif_index.h"
#include "imaging/image_library.h"
#include "imaging/multi_frame_image.h"
#include "jobs/frame_page.h"
#include "pdf/document.h"
#include "pdf/file_reader.h"
#include "pdf_layout.h"

namespace tarnwell::fuzz {
namespace {

// The input as a file without touching a disk: an anonymous in-memory file whose
// /proc path opens like any other regular file. Closed (and gone) with the object.
class TMemoryFile {
 public:
  explicit TMemoryFile(std::span<const std::uint8_t> bytes) : fd_(::memfd_create("tarnwell-fuzz-input", MFD_CLOEXEC)) {
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "memfd_create");
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote = ::write(fd_, bytes.data() + done, bytes.size() - done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        const int error = errno;
        ::close(fd_);
        throw std::system_error(error, std::generic_category(), "write to memfd");
      }
      done += static_cast<std::size_t>(wrote);
    }
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  ~TMemoryFile() { ::close(fd_); }
  TMemoryFile(const TMemoryFile&) = delete;
  TMemoryFile& operator=(const TMemoryFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "gif_to_pdf: %s\n", what.c_str());
  std::abort();
}

// The sizes the frames of GIF content declare; empty for any other content, whose
// frames are then measured only once decoded.
std::vector<imaging::TGifFrameEntry> DeclaredSizes(const std::string& path,
                                                  std::span<const std::uint8_t> input) {
  const std::string_view bytes(reinterpret_cast<const char*>(input.data()), input.size());
  if (!bytes.starts_with("GIF8")) return {};
  const std::unique_ptr<imaging::TBufferedFile> file = imaging::TBufferedFile::Open(path);
  return file ? imaging::ReadGifIndex(*file).Frames : std::vector<imaging::TGifFrameEntry>{};
}

// Whether a frame of `pixels` pixels is left out to keep within the budget. Frames
// over the engine's limit are kept: the image source must refuse them itself.
bool OverBudget(std::uint64_t pixels, std::uint64_t budget) {
  return pixels > budget && pixels <= pdf::TBitmap::kMaxPixels;
}

TConversionCounts Convert(const imaging::TImageLibrary& library, std::span<const std::uint8_t> input) {
  TConversionCounts counts;
  const TMemoryFile file(input);
  imaging::TMultiFrameImage images(library);
  // Every index as the data holds it, as the frames drawn as shown need them.
  images.OpenMultiFrameImage(file.Path(), imaging::TDamagedGif::WholeFrames, imaging::TGifIndices::Whole);
  counts.Frames = images.FrameCount();
  counts.Damage = images.DamageText();
  if (counts.Frames <= 0) return counts;
  const std::vector<imaging::TGifFrameEntry> declared = DeclaredSizes(file.Path(), input);

  pdf::TPdfDocument document(false, 0, false);
  std::uint64_t budget = kPixelBudget;
  // The same frames as shown, the palette kept, on a screen the budget allows; one
  // over the engine's limit is taken too, as the canvas must refuse it by itself.
  std::optional<imaging::TAnimationCanvas> canvas;
  std::uint64_t screenPixels = 0;
  if (const auto screen = images.LogicalScreen()) {
    screenPixels = std::uint64_t{screen->Width} * screen->Height;
    if (screenPixels != 0 && (screenPixels <= budget || screenPixels > pdf::TBitmap::kMaxPixels)) {
      canvas.emplace(*screen);
    }
  }
  for (int index = 0; index < counts.Frames; ++index) {
    if (index >= kFrameBudget) {
      counts.SkippedFrames += counts.Frames - index;
      break;
    }
    if (static_cast<std::size_t>(index) < declared.size()) {
      const imaging::TGifFrameEntry& size = declared[static_cast<std::size_t>(index)];
      if (OverBudget(std::uint64_t{size.Width} * size.Height, budget)) {
        ++counts.SkippedFrames;
        continue;
      }
    }
    const imaging::TFrameLock frame(images, index);
    const std::uint64_t pixels = std::uint64_t{images.FrameWidth()} * images.FrameHeight();
    if (OverBudget(pixels, budget)) {
      ++counts.SkippedFrames;
      continue;
    }
    // The converter's own step; anything it raises beyond the image source's
    // refusal of the frame (before any page is added) is a finding. The converter
    // makes a frame bitmap of all but the largest frames and reads those row by
    // row; here every other frame goes each way.
    bool pageAdded = false;
    try {
      if (index % 2 == 1) {
        imaging::TFrameRows rows(images, nullptr);
        jobs::AddRowsPage(document, rows, false, pageAdded);
      } else {
        jobs::AddFramePage(
            document,
            pdf::TBitmap::PixelBytes(images.FrameWidth(), images.FrameHeight(), pdf::TPixelFormat::pfDevice),
            [&images] { return jobs::TFramePicture{images.CreateFrameBitmap(), nullptr}; }, false, pageAdded);
      }
    } catch (const imaging::EImageError& e) {
      if (pageAdded) throw;
      if (counts.FailedFrames++ == 0) counts.FirstFailure = e.what();
      continue;
    }
    counts.IncompleteFrames += images.IncompleteFrameText().empty() ? 0 : 1;
    budget -= std::min(pixels, budget);
    ++counts.Pages;
    if (!canvas) continue;
    try {
      canvas->DrawFrame(images);
    } catch (const imaging::EImageError& e) {
      if (counts.FailedFrames++ == 0) counts.FirstFailure = e.what();
      canvas.reset();
      continue;
    }
    if (screenPixels > budget) {
      canvas.reset();
      continue;
    }
    budget -= screenPixels;
    // The same frame as shown, its palette kept; anything it raises is a finding.
    pageAdded = false;
    jobs::AddRowsPage(document, *canvas->Shown(nullptr), true, pageAdded);
    ++counts.Pages;
  }
  if (counts.Pages == 0) return counts;

  pdf::THeapMemoryStream stream;
  document.WriteToStream(stream);
  const std::string_view pdf(reinterpret_cast<const char*>(stream.Memory()), stream.Size());
  const std::string problem = CheckPdfLayout(pdf);
  if (!problem.empty()) Finding("written file is broken: " + problem);
  // Read back as the check after writing reads it: every page's images found
  // through the cross-reference table and decoded with zlib to their last row.
  try {
    pdf::TPdfFileReader reader(std::make_unique<pdf::TMemorySource>(pdf));
    const std::vector<std::int64_t> pages = reader.PageNumbers();
    if (static_cast<int>(pages.size()) != counts.Pages) Finding("written file reads back with another page count");
    for (const std::int64_t page : pages) {
      pdf::ReadContentOperations(reader.PageContent(page));
      const pdf::TPdfValue resources = reader.Resolve(reader.Object(page).Value.Dictionary()->at("Resources"));
      const pdf::TPdfValue xobjects = reader.Resolve(resources.Dictionary()->at("XObject"));
      for (const auto& [name, image] : *xobjects.Dictionary()) {
        std::vector<pdf::TReadImage> images{reader.Image(image.Reference()->Number)};
        if (images[0].MaskNumber) images.push_back(reader.Image(*images[0].MaskNumber));
        for (const pdf::TReadImage& read : images) {
          pdf::TPdfFileReader::TRows rows(reader, read);
          for (int y = 0; y < read.Height; ++y) rows.Next();
          rows.CheckEnd();
        }
      }
    }
  } catch (const pdf::EPdfReadError& e) {
    Finding(std::string("written file does not read back: ") + e.what());
  }
  counts.PdfBytes = stream.Size();
  return counts;
}

}  // namespace

TConversionCounts ConvertGifBytes(const imaging::TImageLibrary& library, std::span<const std::uint8_t> input) {
  try {
    return Convert(library, input);
  } catch (const std::exception& e) {
    Finding(std::string("unexpected ") + typeid(e).name() + ": " + e.what());
  } catch (...) {
    Finding("unexpected exception of unknown type");
  }
}

}  // namespace tarnwell::fuzz
