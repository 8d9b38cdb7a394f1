// The screen of an animation kept as the samples of the pages made of it: the red,
// green and blue of every pixel (3 bytes) and whether something is painted there
// (1 bit), rows from the top, and never a copy of it whole.
//
// A page reads the screen row by row while its image is deflated, on a thread of
// the deflate pool and while later frames are drawn. Before the canvas changes rows
// that a page's reader has not read yet, that reader is given a copy of them (copy
// on write): every reader reads the screen as it was when the reader was made, and
// copies are made only of rows that change before they are read, each freed once
// read. What a reader may come to hold is at most the screen's samples of the
// planes it reads (Bytes()).
//
// Threads: one thread (the canvas's) changes the screen: BeforeChange for the rows
// it is about to change, then writes through RgbRow and PaintedRow. Readers may be
// made, read and destroyed on any thread. The object lives while the canvas or a
// reader holds it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "pdf/picture_rows.h"

namespace tarnwell::imaging {

class TScreenSnapshot;

class TScreenSamples : public std::enable_shared_from_this<TScreenSamples> {
 public:
  // A screen of `width` x `height` pixels, each black and unpainted. Its memory is
  // zeroed by the system as it is first touched, so pixels no frame reaches cost
  // little. Throws std::bad_alloc when it cannot be had.
  static std::shared_ptr<TScreenSamples> Make(unsigned width, unsigned height);

  TScreenSamples(const TScreenSamples&) = delete;
  TScreenSamples& operator=(const TScreenSamples&) = delete;

  unsigned Width() const { return width_; }
  unsigned Height() const { return height_; }
  std::size_t RgbRowBytes() const { return 3 * std::size_t{width_}; }
  std::size_t MaskRowBytes() const { return (std::size_t{width_} + 7) / 8; }

  // Rows `top` to `bottom` - 1 are about to change: every reader that has not read
  // them yet is given a copy of them first. Throws std::bad_alloc (nothing changed
  // for the readers given a copy already; the canvas must not change the rows).
  void BeforeChange(unsigned top, unsigned bottom);
  // Row `y`'s red, green and blue (3 bytes a pixel), and its painted bits (1 bit a
  // pixel, high bits first, a 1 where something is painted; the bits past the
  // width stay 0), for the canvas to change after BeforeChange.
  std::uint8_t* RgbRow(unsigned y) { return rgb_.get() + RgbRowBytes() * y; }
  std::uint8_t* PaintedRow(unsigned y) { return painted_.get() + MaskRowBytes() * y; }

  // A reader of the screen as it is now, of its colours (`rgb`), its mask (`mask`,
  // a 1 bit for each unpainted pixel) or both. `checkpoint`, when given, is called
  // after every megabyte or so of rows read; what it throws ends the reading.
  std::unique_ptr<pdf::TRowReader> NewReader(bool rgb, bool mask, std::function<void()> checkpoint);
  // The most a reader of those planes may hold: the screen's samples of them.
  std::uint64_t Bytes(bool rgb, bool mask) const;
  // The screen as it is now, to tell later whether it looks the same again. It
  // keeps a copy of each row changed after it is made (as a reader that has not
  // read it would), so at most the screen's samples, and no more than the rows
  // that changed.
  std::unique_ptr<TScreenSnapshot> Snapshot();

 private:
  friend class TScreenSnapshot;
  class TReader;
  // A reader's place: the next row it reads, and the rows it was given a copy of
  // (its planes' bytes one after the other), by row.
  struct TPlace {
    bool Rgb = false;
    bool Mask = false;
    unsigned NextRow = 0;
    std::map<unsigned, std::unique_ptr<std::uint8_t[]>> Kept;
  };
  struct TFree {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };

  TScreenSamples(unsigned width, unsigned height);
  // Reads the next row of `place` (under the lock).
  void Read(TPlace& place, std::uint8_t* rgb, std::uint8_t* mask);
  // A reader's place at the first row, listed so that rows it has not read yet
  // are kept for it before they change. Forget() takes it off the list.
  std::unique_ptr<TPlace> ListPlace(bool rgb, bool mask);
  void Forget(const TPlace& place);
  // Whether the screen looks as `place`, which has read no row, saw it (under the
  // lock); forgets the rows it kept that are back as they were.
  bool LooksAsBefore(TPlace& place);

  const unsigned width_;
  const unsigned height_;
  std::unique_ptr<std::uint8_t, TFree> rgb_;
  std::unique_ptr<std::uint8_t, TFree> painted_;
  std::mutex mutex_;
  std::vector<TPlace*> places_;  // guarded by mutex_
};

// A screen as it was when TScreenSamples::Snapshot made it. Used on the thread that
// changes the screen.
class TScreenSnapshot {
 public:
  ~TScreenSnapshot();
  TScreenSnapshot(const TScreenSnapshot&) = delete;
  TScreenSnapshot& operator=(const TScreenSnapshot&) = delete;

  // Whether the screen looks exactly as it did then: the same pixels painted, each
  // the same colour (unpainted pixels alike whatever they hold). Only the rows that
  // changed since are compared; those found as they were are no longer kept.
  bool LooksTheSame();
  // The rows it keeps a copy of now.
  std::size_t RowsKept() const;

 private:
  friend class TScreenSamples;
  TScreenSnapshot(std::shared_ptr<TScreenSamples> screen, std::unique_ptr<TScreenSamples::TPlace> place);

  const std::shared_ptr<TScreenSamples> screen_;
  const std::unique_ptr<TScreenSamples::TPlace> place_;
};

}  // namespace tarnwell::imaging
