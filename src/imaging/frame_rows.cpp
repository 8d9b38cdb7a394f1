/*
 * Serves the frame locked in a TMultiFrameImage row by row. TFrameRows checks the frame with
 * DecodedFrame and builds its palette once. Each reader converts rows from the top with
 * FrameRowRgb, straight from the decoded page.
 */
#include "imaging/frame_rows.h"

#include <cstring>
#include <stdexcept>

#include "imaging/frame_pixels.h"
#include "imaging/multi_frame_image.h"

namespace tarnwell::imaging {
namespace {

// Samples a reader makes between two checkpoints.
constexpr std::uint64_t kCheckpointBytes = std::uint64_t{1} << 20;

// It holds references to the palette and checkpoint of the TFrameRows that made it, so that object
// must outlive it.
class TFrameRowReader final : public pdf::TRowReader {
 public:
  TFrameRowReader(FIBITMAP* page, std::int32_t width, std::int32_t height, const TDevicePalette& palette,
                  const std::function<void()>& checkpoint)
      : page_(page), width_(width), height_(height), palette_(palette), checkpoint_(checkpoint) {}

  void ReadRow(std::uint8_t* rgb, std::uint8_t* mask) override {
    if (row_ >= height_) throw std::out_of_range("TFrameRows: no row after the last");
    if (rgb != nullptr) FrameRowRgb(page_, static_cast<unsigned>(row_), palette_, rgb);
    // A frame as stored has no transparency.
    if (mask != nullptr) std::memset(mask, 0, (static_cast<std::size_t>(width_) + 7) / 8);
    ++row_;
    // This is counted even when no colours are asked for. At a width of 1,000 the checkpoint runs
    // after row 350 (1,050,000 bytes), and the count restarts at 0.
    made_ += 3 * static_cast<std::uint64_t>(width_);
    if (made_ >= kCheckpointBytes && checkpoint_) {
      made_ = 0;
      checkpoint_();
    }
  }

  // It refers to the locked frame and holds nothing of its own.
  std::uint64_t MemoryHeld() const override { return 0; }

 private:
  FIBITMAP* const page_;
  const std::int32_t width_;
  const std::int32_t height_;
  const TDevicePalette& palette_;
  const std::function<void()>& checkpoint_;
  std::int32_t row_ = 0;
  std::uint64_t made_ = 0;
};

}  // namespace

TFrameRows::TFrameRows(const TMultiFrameImage& image, std::function<void()> checkpoint)
    : page_(image.DecodedFrame()),
      width_(static_cast<std::int32_t>(FreeImage_GetWidth(page_))),
      height_(static_cast<std::int32_t>(FreeImage_GetHeight(page_))),
      palette_(DevicePalette(page_, 0)),
      checkpoint_(std::move(checkpoint)) {}

std::unique_ptr<pdf::TRowReader> TFrameRows::NewReader(bool, bool) {
  // Both flags are ignored, and each reader starts at row 0 on its own.
  return std::make_unique<TFrameRowReader>(page_, width_, height_, palette_, checkpoint_);
}

}  // namespace tarnwell::imaging
