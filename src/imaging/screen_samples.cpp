/*
 * Keeps an animation screen's colours and painted bits in two zeroed blocks and gives readers and
 * snapshots copy-on-write views of it. Each view owns a TPlace that ListPlace adds to places_
 * under mutex_, and its destructor removes it again through Forget. Before the canvas writes rows,
 * BeforeChange copies them into the Kept map of every place that has not read them yet. Read then
 * serves the kept copy, or the live row when there is none, and frees the copy. LooksAsBefore
 * compares a snapshot's kept rows with the live ones.
 */
#include "imaging/screen_samples.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace tarnwell::imaging {
namespace {

// Rows a reader reads between two checkpoints, in bytes of the screen.
constexpr std::uint64_t kCheckpointBytes = std::uint64_t{1} << 20;

// The size is raised to at least 1 so that a screen with zero bytes still gets a non-null block,
// and a null result always means the allocation failed.
std::uint8_t* ZeroedBlock(std::size_t size) {
  // calloc: large blocks come as fresh pages the system zeroes as they are touched.
  void* const block = std::calloc(std::max<std::size_t>(size, 1), 1);
  if (block == nullptr) throw std::bad_alloc();
  return static_cast<std::uint8_t*>(block);
}

}  // namespace

// Holds a shared_ptr to the screen, so the screen's blocks and mutex stay alive while the reader
// is alive.
class TScreenSamples::TReader final : public pdf::TRowReader {
 public:
  // Takes over `place`, which is in the screen's list; takes it out as it goes.
  TReader(std::shared_ptr<TScreenSamples> screen, std::unique_ptr<TPlace>& place, std::function<void()> checkpoint)
      : screen_(std::move(screen)), place_(std::move(place)), checkpoint_(std::move(checkpoint)) {}
  // The destructor body runs before place_ is destroyed, so the place leaves the list before
  // BeforeChange could write into a freed map.
  ~TReader() override { screen_->Forget(*place_); }
  TReader(const TReader&) = delete;
  TReader& operator=(const TReader&) = delete;

  void ReadRow(std::uint8_t* rgb, std::uint8_t* mask) override {
    // A place keeps copies only of the planes it was made for, so asking for any other plane is
    // refused.
    if ((rgb != nullptr && !place_->Rgb) || (mask != nullptr && !place_->Mask)) {
      throw std::logic_error("TScreenSamples: a plane the reader was not made for");
    }
    screen_->Read(*place_, rgb, mask);
    // The count includes every plane the reader was made for, even one not asked for in this call.
    // At width 100 with both planes, a row counts 313 bytes, so the checkpoint fires after 3351
    // rows.
    read_ += (place_->Rgb ? screen_->RgbRowBytes() : 0) + (place_->Mask ? screen_->MaskRowBytes() : 0);
    if (read_ >= kCheckpointBytes && checkpoint_) {
      // The count is reset before the call, so a checkpoint that throws still starts the next
      // count from zero.
      read_ = 0;
      checkpoint_();
    }
  }

  std::uint64_t MemoryHeld() const override { return screen_->Bytes(place_->Rgb, place_->Mask); }

 private:
  const std::shared_ptr<TScreenSamples> screen_;
  const std::unique_ptr<TPlace> place_;
  const std::function<void()> checkpoint_;
  std::uint64_t read_ = 0;
};

// width_ and height_ are declared before rgb_ and painted_, so the row sizes are valid when the
// blocks are allocated.
TScreenSamples::TScreenSamples(unsigned width, unsigned height)
    : width_(width),
      height_(height),
      rgb_(ZeroedBlock(RgbRowBytes() * height)),
      painted_(ZeroedBlock(MaskRowBytes() * height)) {}

std::shared_ptr<TScreenSamples> TScreenSamples::Make(unsigned width, unsigned height) {
  // The constructor is private, so make_shared cannot reach it. A shared_ptr is still needed for
  // shared_from_this.
  return std::shared_ptr<TScreenSamples>(new TScreenSamples(width, height));
}

std::uint64_t TScreenSamples::Bytes(bool rgb, bool mask) const {
  // For example, width 100, height 50 and both planes give (300 + 13) * 50 = 15650 bytes.
  return (std::uint64_t{rgb ? RgbRowBytes() : 0} + (mask ? MaskRowBytes() : 0)) * height_;
}

void TScreenSamples::BeforeChange(unsigned top, unsigned bottom) {
  const std::lock_guard lock(mutex_);
  for (TPlace* const place : places_) {
    const std::size_t rgbBytes = place->Rgb ? RgbRowBytes() : 0;
    const std::size_t maskBytes = place->Mask ? MaskRowBytes() : 0;
    // Rows a place has already read are skipped. A row that is already kept is not copied again,
    // so the copy keeps its state from before the first change.
    for (unsigned y = std::max(top, place->NextRow); y < bottom; ++y) {
      auto [kept, added] = place->Kept.try_emplace(y);
      if (!added) continue;
      try {
        kept->second = std::make_unique_for_overwrite<std::uint8_t[]>(std::max<std::size_t>(rgbBytes + maskBytes, 1));
      } catch (...) {
        // The empty entry is removed so that Read never uses a null buffer.
        place->Kept.erase(kept);
        throw;
      }
      if (rgbBytes != 0) std::memcpy(kept->second.get(), RgbRow(y), rgbBytes);
      if (maskBytes != 0) std::memcpy(kept->second.get() + rgbBytes, PaintedRow(y), maskBytes);
    }
  }
}

std::unique_ptr<pdf::TRowReader> TScreenSamples::NewReader(bool rgb, bool mask, std::function<void()> checkpoint) {
  auto place = ListPlace(rgb, mask);
  TPlace* const listed = place.get();
  try {
    return std::make_unique<TReader>(shared_from_this(), place, std::move(checkpoint));
  } catch (...) {
    // Forget only compares addresses, so the raw pointer serves even if place was already moved
    // into the reader.
    Forget(*listed);
    throw;
  }
}

void TScreenSamples::Read(TPlace& place, std::uint8_t* rgb, std::uint8_t* mask) {
  const std::lock_guard lock(mutex_);
  const unsigned y = place.NextRow;
  if (y >= height_) throw std::out_of_range("TScreenSamples: no row after the last");
  const auto kept = place.Kept.find(y);
  const std::uint8_t* rgbRow = RgbRow(y);
  const std::uint8_t* paintedRow = PaintedRow(y);
  if (kept != place.Kept.end()) {
    rgbRow = kept->second.get();
    // When the place has the colour plane, a kept buffer holds the colour bytes first and then the
    // painted bits.
    paintedRow = kept->second.get() + (place.Rgb ? RgbRowBytes() : 0);
  }
  if (rgb != nullptr) std::memcpy(rgb, rgbRow, RgbRowBytes());
  if (mask != nullptr) {
    // The mask marks what is not painted; the bits past the width stay 0.
    for (std::size_t i = 0; i < MaskRowBytes(); ++i) mask[i] = static_cast<std::uint8_t>(~paintedRow[i]);
    if (const unsigned spare = static_cast<unsigned>(MaskRowBytes() * 8 - width_); spare != 0) {
      // At width 10, MaskRowBytes is 2 and spare is 6. The expression (0xFF << 6) cast to a byte
      // is 0xC0, which keeps only pixels 8 and 9.
      mask[MaskRowBytes() - 1] &= static_cast<std::uint8_t>(0xFF << spare);
    }
  }
  if (kept != place.Kept.end()) place.Kept.erase(kept);
  place.NextRow = y + 1;
}

std::unique_ptr<TScreenSamples::TPlace> TScreenSamples::ListPlace(bool rgb, bool mask) {
  auto place = std::make_unique<TPlace>();
  place->Rgb = rgb;
  place->Mask = mask;
  const std::lock_guard lock(mutex_);
  places_.push_back(place.get());
  return place;
}

void TScreenSamples::Forget(const TPlace& place) {
  const std::lock_guard lock(mutex_);
  // Does nothing if the place is not listed.
  places_.erase(std::remove(places_.begin(), places_.end(), &place), places_.end());
}

std::unique_ptr<TScreenSnapshot> TScreenSamples::Snapshot() {
  // A snapshot never reads, so its NextRow stays at 0 and every later change is copied for it.
  auto place = ListPlace(true, true);
  TPlace* const listed = place.get();
  try {
    return std::unique_ptr<TScreenSnapshot>(new TScreenSnapshot(shared_from_this(), std::move(place)));
  } catch (...) {
    Forget(*listed);
    throw;
  }
}

bool TScreenSamples::LooksAsBefore(TPlace& place) {
  const std::lock_guard lock(mutex_);
  // Rows with no copy have not changed since. A kept row holds the colours, then
  // the painted bits as they were.
  const std::size_t rgbBytes = RgbRowBytes();
  bool same = true;
  for (auto kept = place.Kept.begin(); kept != place.Kept.end();) {
    const std::uint8_t* const rgbThen = kept->second.get();
    const std::uint8_t* const paintedThen = rgbThen + rgbBytes;
    const std::uint8_t* const rgbNow = RgbRow(kept->first);
    const std::uint8_t* const paintedNow = PaintedRow(kept->first);
    // The painted bits are compared first. Colours are compared only when the painted bits match,
    // and then only at painted pixels.
    bool rowSame = std::memcmp(paintedThen, paintedNow, MaskRowBytes()) == 0;
    if (rowSame && std::memcmp(rgbThen, rgbNow, rgbBytes) != 0) {
      // Unpainted pixels count as alike whatever colour they hold.
      for (unsigned x = 0; x < width_ && rowSame; ++x) {
        // For x = 10 this tests byte 1 with mask 0x20.
        if ((paintedNow[x >> 3] & (0x80u >> (x & 7))) == 0) continue;
        rowSame = std::memcmp(rgbThen + 3 * std::size_t{x}, rgbNow + 3 * std::size_t{x}, 3) == 0;
      }
    }
    if (!rowSame) {
      same = false;
      ++kept;
      continue;
    }
    // Back as it was: a later change copies it again, the same bytes.
    kept = place.Kept.erase(kept);
  }
  return same;
}

TScreenSnapshot::TScreenSnapshot(std::shared_ptr<TScreenSamples> screen, std::unique_ptr<TScreenSamples::TPlace> place)
    : screen_(std::move(screen)), place_(std::move(place)) {}

TScreenSnapshot::~TScreenSnapshot() { screen_->Forget(*place_); }

bool TScreenSnapshot::LooksTheSame() { return screen_->LooksAsBefore(*place_); }

std::size_t TScreenSnapshot::RowsKept() const {
  // The lock is needed because BeforeChange edits Kept on the canvas thread.
  const std::lock_guard lock(screen_->mutex_);
  return place_->Kept.size();
}

}  // namespace tarnwell::imaging
