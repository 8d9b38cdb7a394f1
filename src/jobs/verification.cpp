#include "jobs/verification.h"

#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "imaging/animation_canvas.h"
#include "imaging/frame_rows.h"
#include "imaging/multi_frame_image.h"
#include "jobs/frame_page.h"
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

std::string FrameName(const TFrameSource& source) {
  return "frame " + std::to_string(source.FrameIndex + 1) + " of " + source.Path;
}

std::string Hex(const std::uint8_t* rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
  return text;
}

// Runs a function once, when told to or at the latest when destroyed: here, what
// gives a frame back to the decoding thread.
class TRelease {
 public:
  TRelease() = default;
  explicit TRelease(std::function<void()> release) : release_(std::move(release)) {}
  TRelease(TRelease&& other) noexcept : release_(std::exchange(other.release_, nullptr)) {}
  TRelease& operator=(TRelease&& other) noexcept {
    Run();
    release_ = std::exchange(other.release_, nullptr);
    return *this;
  }
  ~TRelease() { Run(); }
  void Run() {
    if (release_) std::exchange(release_, nullptr)();
  }

 private:
  std::function<void()> release_;
};

// The picture a frame must show, decoded again, as rows to read, or why it could
// not be.
struct TExpected {
  int Width = 0;
  int Height = 0;
  // Whether some pixel lets the page beneath show: the reader then reads the mask
  // too (a 1 bit for each such pixel).
  bool Masked = false;
  // A frame as stored too large for a copy is read straight from the frame the
  // decoder holds locked, which goes back to the decoding thread once the rows are
  // read: the members are destroyed in the order opposite to this one.
  TRelease Release;
  std::unique_ptr<pdf::TPictureRows> Picture;
  std::unique_ptr<pdf::TRowReader> Rows;
  std::string Problem;
};

// The rows of a frame bitmap (a palette frame's indices with its palette, or the
// display format), as red, green and blue.
class TBitmapRows final : public pdf::TRowReader {
 public:
  explicit TBitmapRows(std::unique_ptr<pdf::TBitmap> bitmap) : bitmap_(std::move(bitmap)) {
    for (std::size_t i = 0; i < 256; ++i) {
      colours_[i] = {bitmap_->Palette()[i].Red, bitmap_->Palette()[i].Green, bitmap_->Palette()[i].Blue, 0};
    }
  }

  void ReadRow(std::uint8_t* rgb, std::uint8_t* mask) override {
    if (mask != nullptr || y_ >= bitmap_->Height()) throw std::logic_error("TBitmapRows: no such row");
    const int width = bitmap_->Width();
    const std::uint8_t* const row = bitmap_->ScanLine(y_);
    const pdf::TPixelFormat format = bitmap_->PixelFormat();
    if (format == pdf::TPixelFormat::pf8bit) {
      // Four bytes a colour, written whole; the last pixel's three alone, so that
      // nothing is written past the row.
      for (int x = 0; x + 1 < width; ++x, rgb += 3) std::memcpy(rgb, colours_[row[x]].data(), 4);
      if (width > 0) std::memcpy(rgb, colours_[row[width - 1]].data(), 3);
    } else if (format == pdf::TPixelFormat::pfDevice || format == pdf::TPixelFormat::pf32bit) {
      for (int x = 0; x < width; ++x, rgb += 3) {
        rgb[0] = row[4 * x + 2];
        rgb[1] = row[4 * x + 1];
        rgb[2] = row[4 * x];
      }
    } else {
      for (int x = 0; x < width; ++x, rgb += 3) {
        const pdf::TPaletteEntry colour = bitmap_->PixelColor(x, y_);
        rgb[0] = colour.Red;
        rgb[1] = colour.Green;
        rgb[2] = colour.Blue;
      }
    }
    ++y_;
  }

  std::uint64_t MemoryHeld() const override { return 0; }

 private:
  std::unique_ptr<pdf::TBitmap> bitmap_;
  std::array<std::array<std::uint8_t, 4>, 256> colours_;
  int y_ = 0;
};

// The frames the pages show, decoded again in page order as the conversion made
// the pictures of its pages: with the same depth of indices, on the animation's
// screen as shown (every frame up to the one a page shows drawn, each from the
// first of its input again) or each frame as stored.
//
// Two threads share the work. A thread of its own decodes the frames: it locks
// each in one of two images of the file, so that it decodes the next while the
// comparing thread draws the last on the canvas or reads its rows. The comparing
// thread (the one that calls Next) draws, reads and gives the frame back. At most
// two frames are held locked, and after a frame past kRowByRowPixels none other:
// the next waits until it is given back. A file is opened again only once both
// frames are given back.
class TFramesAhead {
 public:
  // Starts decoding the first frame of `shown`. Throws std::system_error when no
  // thread can be started.
  TFramesAhead(const imaging::TImageLibrary& library, bool asShown, std::vector<const TFrameSource*> shown)
      : asShown_(asShown), shown_(std::move(shown)), first_(library), second_(library), thread_([this] { Run(); }) {}

  // Waits for a decoding still under way, and decodes no more.
  ~TFramesAhead() {
    {
      const std::lock_guard hold(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
    // Frames locked for pictures never asked for.
    first_.UnlockFrame();
    second_.UnlockFrame();
  }

  TFramesAhead(const TFramesAhead&) = delete;
  TFramesAhead& operator=(const TFramesAhead&) = delete;

  // The picture of the next frame shown, with the transparent pixels' mask on the
  // canvas; a frame that cannot be decoded again gives a Problem. Throws
  // std::bad_alloc when memory runs out. To be called once for each frame shown,
  // each picture done with before the next is asked for.
  TExpected Next() {
    const TFrameSource& source = *shown_[taken_++];
    for (;;) {
      TStep step = Take();
      if (step.Kind == TStepKind::Restart) {
        canvas_.reset();
        if (step.Screen) canvas_ = std::make_unique<imaging::TAnimationCanvas>(*step.Screen);
        continue;
      }
      TExpected expected;
      if (step.Kind == TStepKind::Problem) {
        expected.Problem = std::move(step.Problem);
        return expected;
      }
      imaging::TMultiFrameImage& image = Image(step.Slot);
      TRelease release([this, slot = step.Slot] { GiveBack(slot); });
      if (step.Kind == TStepKind::Beneath) {
        // A frame drawn beneath the one shown: one that cannot be drawn leaves the
        // canvas as it was, there as here.
        try {
          canvas_->DrawFrame(image);
        } catch (const std::bad_alloc&) {
          throw;
        } catch (const std::exception&) {
        }
        continue;
      }
      try {
        if (canvas_) {
          canvas_->DrawFrame(image);
          release.Run();
          const std::unique_ptr<pdf::TPictureRows> shown = canvas_->Shown(nullptr);
          expected.Width = shown->Width();
          expected.Height = shown->Height();
          expected.Masked = shown->HasMask();
          expected.Rows = shown->NewReader(true, expected.Masked);
        } else if (std::uint64_t{image.FrameWidth()} * image.FrameHeight() <= kRowByRowPixels) {
          // A copy of its indices, made through a table of its colours; the frame
          // goes back at once.
          std::unique_ptr<pdf::TBitmap> bitmap = image.CreateFrameBitmap(true);
          release.Run();
          expected.Width = bitmap->Width();
          expected.Height = bitmap->Height();
          expected.Rows = std::make_unique<TBitmapRows>(std::move(bitmap));
        } else {
          // Too large for a copy beside it: read straight from the frame, which
          // goes back once the rows are read.
          expected.Picture = std::make_unique<imaging::TFrameRows>(image, nullptr);
          expected.Width = expected.Picture->Width();
          expected.Height = expected.Picture->Height();
          expected.Rows = expected.Picture->NewReader(true, false);
          expected.Release = std::move(release);
        }
      } catch (const std::bad_alloc&) {
        throw;
      } catch (const std::exception& e) {
        expected = TExpected{};
        expected.Problem = FrameName(source) + " cannot be decoded again: " + e.what();
      }
      return expected;
    }
  }

 private:
  enum class TStepKind {
    Restart,  // a file opened: the canvas starts again (or there is none)
    Beneath,  // a frame locked, to be drawn beneath the one shown
    Shown,    // the frame shown, locked
    Problem,  // the frame shown cannot be decoded again
  };
  struct TStep {
    TStepKind Kind = TStepKind::Problem;
    int Slot = 0;  // the image a frame is locked in
    std::optional<imaging::TMultiFrameImage::TFrameSize> Screen;  // Restart: the animation's screen, if drawn on one
    std::string Problem;
  };
  // Thrown on the decoding thread when the check ends early.
  struct TStopped {};

  imaging::TMultiFrameImage& Image(int slot) { return slot == 0 ? first_ : second_; }

  // The decoding thread.
  void Run() {
    try {
      for (const TFrameSource* source : shown_) {
        try {
          if (source->Path != path_ || source->Input != input_ || source->FrameIndex <= drawn_) Open(*source);
          const int frameCount = first_.FrameCount();
          if (source->FrameIndex >= frameCount) {
            throw std::runtime_error(source->Path + " has " + std::to_string(frameCount) + " frames now");
          }
          // Every frame before it is drawn underneath, as the conversion drew it.
          if (onCanvas_) {
            for (int frame = drawn_ + 1; frame < source->FrameIndex; ++frame) Lock(frame, TStepKind::Beneath);
          }
          drawn_ = source->FrameIndex;
          Lock(source->FrameIndex, TStepKind::Shown);
        } catch (const std::bad_alloc&) {
          throw;
        } catch (const std::exception& e) {
          Push(TStep{TStepKind::Problem, 0, std::nullopt, FrameName(*source) + " cannot be decoded again: " + e.what()});
        }
      }
    } catch (const TStopped&) {
    } catch (...) {
      {
        const std::lock_guard hold(mutex_);
        failure_ = std::current_exception();
      }
      changed_.notify_all();
    }
  }

  // Opens `source`'s file, once both images' frames are given back.
  void Open(const TFrameSource& source) {
    Wait([this] { return !inUse_[0] && !inUse_[1]; });
    first_.OpenMultiFrameImage(source.Path, imaging::TDamagedGif::WholeFrames, Indices());
    path_ = source.Path;
    input_ = source.Input;
    drawn_ = -1;
    openedFor_ = {++openings_, 0};
    const auto screen = asShown_ ? first_.LogicalScreen() : std::nullopt;
    onCanvas_ = screen.has_value();
    Push(TStep{TStepKind::Restart, 0, screen, {}});
  }

  imaging::TGifIndices Indices() const {
    return asShown_ ? imaging::TGifIndices::Whole : imaging::TGifIndices::TableDepth;
  }

  // Locks frame `frame` in an image whose frame is given back, opening the file in
  // it first if it is not yet, and hands it to the comparing thread.
  void Lock(int frame, TStepKind kind) {
    Wait([this] { return !(inUse_[0] || inUse_[1]) || (!lastLarge_ && !(inUse_[0] && inUse_[1])); });
    int slot = 0;
    {
      const std::lock_guard hold(mutex_);
      slot = inUse_[0] ? 1 : 0;
      inUse_[slot] = true;
    }
    try {
      imaging::TMultiFrameImage& image = Image(slot);
      if (openedFor_[slot] != openings_) {
        image.OpenMultiFrameImage(path_, imaging::TDamagedGif::WholeFrames, Indices());
        openedFor_[slot] = openings_;
      }
      image.LockFrame(frame);
      lastLarge_ = std::uint64_t{image.FrameWidth()} * image.FrameHeight() > kRowByRowPixels;
    } catch (...) {
      GiveBack(slot);
      throw;
    }
    Push(TStep{kind, slot, std::nullopt, {}});
  }

  // Waits on the decoding thread until `ready` holds; throws TStopped once the
  // check ends.
  template <typename TReady>
  void Wait(TReady ready) {
    std::unique_lock hold(mutex_);
    changed_.wait(hold, [&] { return stop_ || ready(); });
    if (stop_) throw TStopped{};
  }

  void Push(TStep step) {
    {
      const std::lock_guard hold(mutex_);
      steps_.push_back(std::move(step));
    }
    changed_.notify_all();
  }

  // On the comparing thread: the next step, in order; rethrows what ended the
  // decoding once its steps are taken.
  TStep Take() {
    std::unique_lock hold(mutex_);
    changed_.wait(hold, [this] { return !steps_.empty() || failure_; });
    if (steps_.empty()) std::rethrow_exception(failure_);
    TStep step = std::move(steps_.front());
    steps_.pop_front();
    return step;
  }

  // Unlocks the frame of image `slot`, for the decoding thread to use it again.
  void GiveBack(int slot) {
    Image(slot).UnlockFrame();
    {
      const std::lock_guard hold(mutex_);
      inUse_[slot] = false;
    }
    changed_.notify_all();
  }

  const bool asShown_;
  const std::vector<const TFrameSource*> shown_;
  std::size_t taken_ = 0;  // frames shown asked for (comparing thread)
  std::unique_ptr<imaging::TAnimationCanvas> canvas_;  // comparing thread
  imaging::TMultiFrameImage first_;
  imaging::TMultiFrameImage second_;
  // The decoding thread's own: the file open, the last frame it locked for it, and
  // which opening of it each image holds (the second is opened when first needed).
  std::string path_;
  int input_ = -1;
  int drawn_ = -1;
  bool onCanvas_ = false;
  bool lastLarge_ = false;
  int openings_ = 0;
  std::array<int, 2> openedFor_{0, 0};
  // Shared, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<TStep> steps_;
  std::exception_ptr failure_;
  std::array<bool, 2> inUse_{false, false};
  bool stop_ = false;
  // Last: started once everything it uses is there.
  std::thread thread_;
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

// A number of the file, whole or real.
double NumberOf(const TPdfValue& value, const char* what) {
  if (const std::int64_t* whole = value.Integer()) return static_cast<double>(*whole);
  if (const double* real = std::get_if<double>(&value.Value)) return *real;
  throw pdf::EPdfReadError(std::string(what) + " that is no number");
}

// A matrix as PDF writes one: a b c d e f.
using TMatrix = std::array<double, 6>;

// An image a page's content draws, and the matrix in force when it does.
struct TDrawn {
  std::int64_t Number = 0;
  TMatrix Matrix{1, 0, 0, 1, 0, 0};
};

// The images page `page` draws, in the order its content draws them, each with
// the transformation its content set up (q, Q and cm followed; the rest of the
// content does not place images).
std::vector<TDrawn> DrawnImages(TPdfFileReader& reader, std::int64_t page) {
  std::map<std::string, std::int64_t, std::less<>> names;
  const TPdfValue resources = Inherited(reader, page, "Resources");
  if (resources.Dictionary() != nullptr) {
    if (const TPdfValue* xobjectsValue = Entry(*resources.Dictionary(), "XObject")) {
      const TPdfValue xobjects = reader.Resolve(*xobjectsValue);
      if (xobjects.Dictionary() == nullptr) throw pdf::EPdfReadError("its /XObject resources are no dictionary");
      for (const auto& [name, value] : *xobjects.Dictionary()) {
        if (value.Reference() == nullptr) {
          throw pdf::EPdfReadError("its external object /" + name + " is no reference");
        }
        names.emplace(name, value.Reference()->Number);
      }
    }
  }
  std::vector<TDrawn> drawn;
  std::vector<TMatrix> saved;
  TMatrix current{1, 0, 0, 1, 0, 0};
  for (const pdf::TContentOperation& operation : pdf::ReadContentOperations(reader.PageContent(page))) {
    const std::vector<TPdfValue>& operands = operation.Operands;
    if (operation.Operator == "q") {
      saved.push_back(current);
    } else if (operation.Operator == "Q") {
      if (saved.empty()) throw pdf::EPdfReadError("its content restores a state it never saved");
      current = saved.back();
      saved.pop_back();
    } else if (operation.Operator == "cm") {
      if (operands.size() != 6) throw pdf::EPdfReadError("its content has a cm of other than six numbers");
      TMatrix m;
      for (std::size_t i = 0; i < 6; ++i) m[i] = NumberOf(operands[i], "its content has a cm operand");
      const TMatrix& c = current;
      current = {m[0] * c[0] + m[1] * c[2],        m[0] * c[1] + m[1] * c[3],
                 m[2] * c[0] + m[3] * c[2],        m[2] * c[1] + m[3] * c[3],
                 m[4] * c[0] + m[5] * c[2] + c[4], m[4] * c[1] + m[5] * c[3] + c[5]};
    } else if (operation.Operator == "Do") {
      const std::string* name = operands.size() == 1 ? operands[0].Name() : nullptr;
      if (name == nullptr) throw pdf::EPdfReadError("its content has a Do without a name");
      const auto found = names.find(*name);
      if (found == names.end()) throw pdf::EPdfReadError("it draws /" + *name + ", which its resources do not name");
      drawn.push_back(TDrawn{found->second, current});
    }
  }
  return drawn;
}

// "12.5" and "3": a number of a page as a reader sees it, to two decimals.
std::string Units(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  std::string units = text;
  while (units.back() == '0') units.pop_back();
  if (units.back() == '.') units.pop_back();
  return units == "-0" ? "0" : units;
}

// Whether two numbers of a page agree to the two decimals the file holds them in.
bool Agree(double a, double b) { return std::fabs(a - b) < 0.01; }

// Checks that the page draws its frame's picture into `box` (PDF units): the
// image scaled to the box's size, unturned, its lower left corner at the box's.
std::optional<TDifference> ComparePlace(const std::string& pageName, const TFrameSource& source, const TDrawn& drawn,
                                        const TBox& box) {
  const TMatrix& m = drawn.Matrix;
  if (Agree(m[0], box.Width) && Agree(m[1], 0) && Agree(m[2], 0) && Agree(m[3], box.Height) && Agree(m[4], box.X) &&
      Agree(m[5], box.Y)) {
    return std::nullopt;
  }
  // Built by appending: GCC 12 reports overflows that cannot happen when a literal
  // is put in front of a temporary string.
  std::string text = pageName;
  text.append(" draws ").append(FrameName(source)).append(" with the matrix [");
  for (std::size_t i = 0; i < 6; ++i) text.append(i == 0 ? "" : " ").append(Units(m[i]));
  text.append("] where it belongs in ").append(Units(box.Width)).append(" x ").append(Units(box.Height));
  text.append(" units at (").append(Units(box.X)).append(", ").append(Units(box.Y)).append(")");
  return TDifference{text};
}

bool Bit(const std::uint8_t* bits, int x) { return (bits[x >> 3] & (0x80 >> (x & 7))) != 0; }

// Compares image object `number` of page `pageName` with `expected`, the frame
// `source` decoded again; a difference, or nothing. Reads the expected rows.
std::optional<TDifference> CompareImage(TPdfFileReader& reader, const std::string& pageName, std::int64_t number,
                                        const TFrameSource& source, TExpected& expected) {
  const int width = expected.Width;
  const int height = expected.Height;
  const std::string frameSize = std::to_string(width) + " x " + std::to_string(height);
  const pdf::TReadImage image = reader.Image(number);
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
  std::vector<std::uint8_t> frameRow(3 * static_cast<std::size_t>(width));
  std::vector<std::uint8_t> transparentRow(expected.Masked ? (static_cast<std::size_t>(width) + 7) / 8 : 0);
  for (int y = 0; y < height; ++y) {
    const std::vector<std::uint8_t>& row = rows.Next();
    const std::vector<std::uint8_t>* maskRow = maskRows ? &maskRows->Next() : nullptr;
    expected.Rows->ReadRow(frameRow.data(), expected.Masked ? transparentRow.data() : nullptr);
    // The colours alone first, in one run over the row: where they are all equal
    // only what shows through is left to look at.
    const bool coloursEqual = std::memcmp(row.data(), frameRow.data(), frameRow.size()) == 0;
    if (coloursEqual && !expected.Masked && maskRow == nullptr) continue;
    for (int x = 0; x < width; ++x) {
      const bool frameTransparent = expected.Masked && Bit(transparentRow.data(), x);
      const bool fileTransparent = maskRow != nullptr && (*maskRow)[static_cast<std::size_t>(x)] != 0;
      const std::uint8_t* const found = row.data() + 3 * static_cast<std::size_t>(x);
      const std::uint8_t* const wanted = frameRow.data() + 3 * static_cast<std::size_t>(x);
      std::string what;
      if (fileTransparent && !frameTransparent) {
        what = "the file leaves it transparent where " + FrameName(source) + " has " + Hex(wanted);
      } else if (!fileTransparent && frameTransparent) {
        what = "the file has " + Hex(found) + " where " + FrameName(source) + " is transparent";
      } else if (!frameTransparent && !coloursEqual && std::memcmp(found, wanted, 3) != 0) {
        what = "the file has " + Hex(found) + " where " + FrameName(source) + " has " + Hex(wanted);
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

// Compares page `index` (object `page`) with `source`. The pictures of its frames
// that have an image come from `next`, one call a frame, in drawing order. A
// difference, or nothing; a page that cannot be read throws EPdfReadError.
std::optional<TDifference> ComparePage(TPdfFileReader& reader, std::size_t index, std::int64_t page,
                                       const TPageSource& source, const std::function<TExpected()>& next) {
  const std::string pageName = PageName(index);
  const std::vector<TDrawn> drawn = DrawnImages(reader, page);
  std::vector<const TFrameSource*> shown;
  for (const TFrameSource& frame : source.Frames) {
    if (frame.HasImage) shown.push_back(&frame);
  }
  const TPdfValue mediaBox = Inherited(reader, page, "MediaBox");
  const pdf::TPdfArrayValue* box = mediaBox.Array();
  const auto boxIs = [box](std::size_t i, double value) {
    if ((*box)[i].Integer() == nullptr && std::get_if<double>(&(*box)[i].Value) == nullptr) return false;
    return Agree(NumberOf((*box)[i], "a media box"), value);
  };
  const bool boxRead = box != nullptr && box->size() == 4;
  if (!source.Laid) {
    // A page of its frame's own size: one image over the whole page, or none on a
    // blank page.
    if (shown.empty()) {
      if (!drawn.empty()) return TDifference{pageName + " has an image where it should be blank"};
      return std::nullopt;
    }
    if (drawn.size() != 1) {
      return TDifference{pageName + " has " + std::to_string(drawn.size()) + " images where it should show " +
                         FrameName(*shown.front())};
    }
  } else {
    if (!boxRead || !boxIs(0, 0) || !boxIs(1, 0) || !boxIs(2, source.Width) || !boxIs(3, source.Height)) {
      return TDifference{pageName + " is not " + Units(source.Width) + " x " + Units(source.Height) +
                         " units large as its layout makes it"};
    }
    if (drawn.size() != shown.size()) {
      return TDifference{pageName + " draws " + std::to_string(drawn.size()) + " images where it should show " +
                         std::to_string(shown.size()) + (shown.size() == 1 ? " frame" : " frames")};
    }
  }
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const TFrameSource& frame = *shown[k];
    TExpected expected = next();
    if (!expected.Problem.empty()) return TDifference{expected.Problem + " to check " + pageName};
    TBox place = frame.Box;
    if (!source.Laid) {
      const int width = expected.Width;
      const int height = expected.Height;
      const auto whole = [box](std::size_t i, std::int64_t value) {
        return (*box)[i].Integer() != nullptr && *(*box)[i].Integer() == value;
      };
      if (!boxRead || !whole(0, 0) || !whole(1, 0) || !whole(2, width) || !whole(3, height)) {
        return TDifference{pageName + " is not " + std::to_string(width) + " x " + std::to_string(height) +
                           " units large as " + FrameName(frame) + " is"};
      }
      place = TBox{0, 0, static_cast<double>(width), static_cast<double>(height)};
    }
    if (std::optional<TDifference> difference = ComparePlace(pageName, frame, drawn[k], place)) return difference;
    if (std::optional<TDifference> difference = CompareImage(reader, pageName, drawn[k].Number, frame, expected)) {
      return difference;
    }
  }
  return std::nullopt;
}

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
  // Every frame the pages show with an image, in page and drawing order.
  std::vector<const TFrameSource*> shown;
  for (const TPageSource& page : pages) {
    for (const TFrameSource& frame : page.Frames) {
      if (frame.HasImage) shown.push_back(&frame);
    }
  }
  // The frames are decoded again on a thread of their own while the file is read
  // back (see TFramesAhead).
  TFramesAhead frames(library, asShown, std::move(shown));
  const auto next = [&frames] { return frames.Next(); };
  for (std::size_t index = 0; index < pages.size(); ++index) {
    try {
      if (const std::optional<TDifference> difference =
              ComparePage(*reader, index, pageNumbers[index], pages[index], next)) {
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
