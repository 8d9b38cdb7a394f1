// The one open GIF file, read frame by frame.
//
// TMultiFrameImage holds at most one file open as a FreeImage multi-page bitmap and
// lets one frame of it be locked at a time. Frames are raw, as stored in the file:
// each has its own width, height and colour table; the animation's logical screen,
// frame offsets and transparency play no part. A file's type comes from its content,
// never from its name.
//
// Threads: an object is used by one thread at a time and is never shared; each
// reader has its own (every job one, the window's preview another). Objects on
// different threads do not disturb each other: the image library's messages reach
// the capture of the thread that raised them (TImageLibrary).
//
// Reading a GIF frame costs time in proportion to the frame, not to its place in the
// file: each is read through a single-frame view of the file (see TGifFrameView),
// so the frames of one file take time in proportion to their count.
//
// Lifetime: made after the TImageLibrary it is given and destroyed before it; the
// destructor closes any open file.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/gif_frame_view.h"
#include "imaging/gif_index.h"
#include "pdf/bitmap.h"

struct FIMULTIBITMAP;
struct FIBITMAP;

namespace tarnwell::imaging {

class TBufferedFile;
class TImageLibrary;

// How a GIF file is opened whose blocks break off before its trailer: cut short (a
// download that stopped), or followed by bytes no GIF holds. FreeImage refuses such
// a file whole.
enum class TDamagedGif {
  NoFrames,     // as FreeImage counts it: no frame (the list's rows, the preview)
  WholeFrames,  // the frames that lie whole before the damage (a conversion)
};

// How the palette indices of a GIF frame's pixels are decoded.
enum class TGifIndices {
  // As FreeImage decodes them: a frame has the bits a pixel its colour table needs
  // (1 for 2 colours, 4 for up to 16, else 8), and an index of its data past them is
  // cut to its low bits, the transparent index with it (the list's rows, the
  // preview, frames as stored).
  TableDepth,
  // As the data holds them: a frame whose data may hold more is decoded with 8 bits
  // a pixel, its palette entries past the table black (see LoadGifFrame), so that
  // transparency follows the index (frames drawn as shown).
  Whole,
};

class TMultiFrameImage {
 public:
  explicit TMultiFrameImage(const TImageLibrary& library);
  ~TMultiFrameImage();
  TMultiFrameImage(const TMultiFrameImage&) = delete;
  TMultiFrameImage& operator=(const TMultiFrameImage&) = delete;

  // Closes any open file, then opens `path` as the current image and sets
  // CurrentPageIndex to 0. Raises nothing for a file that cannot be read: a missing
  // or unreadable file, or content of a type FreeImage does not know, leaves no image
  // open (CurrentImage() null). A file FreeImage opens but finds no whole frame in
  // (FreeImage 3.18 does so for a GIF cut short anywhere) stays open with a
  // FrameCount() of 0, unless it is a GIF opened with TDamagedGif::WholeFrames:
  // then its frames are those that lie whole before the damage (DamageText()).
  // `indices` says how its GIF frames' indices are decoded (frames FreeImage reads
  // on its own, when its count of a file's frames differs from the index's, are
  // decoded as by TableDepth).
  void OpenMultiFrameImage(const std::string& path, TDamagedGif damaged = TDamagedGif::NoFrames,
                           TGifIndices indices = TGifIndices::TableDepth);
  // For an open GIF whose blocks break off before its trailer, the sentence that
  // says so, naming the file, where the whole frames end and what is wrong:
  // "PATH is damaged after frame 3 (the file ends inside frame 4)", "PATH is damaged
  // before its first frame (...)"; the reasons are "the file ends without its
  // trailer", "... inside its header", "... inside an extension block", "... inside
  // frame N" and "unknown block at byte B". Empty for any other file.
  std::string DamageText() const;
  // Closes the current image (unlocking a locked frame first). Does nothing when no
  // image is open.
  void CloseMultiFrameImage();
  // The number of frames of the current image; 0 when none is open. That is the
  // count FreeImage gives, except for a file too short to hold the frames its header
  // counts: an icon file counts only the directory entries it has room for (none
  // when it is cut short inside its first entry).
  int FrameCount() const;

  // Locks frame `index` (0-based) as CurrentPage, unlocking any frame locked before.
  // With no image open or an index outside 0 .. FrameCount() - 1 CurrentPage becomes
  // null; so it does when FreeImage fails to decode the frame, and for a frame whose
  // declared size exceeds pdf::TBitmap::kMaxPixels or has a width or height of 0:
  // such a frame is refused from its header (a GIF's image descriptor, FreeImage's
  // header-only loading for other types) before any pixel is decoded. An icon whose
  // bitmap header FreeImage would misread (a width or height below 1, a bit count
  // other than 1, 4, 8, 16, 24 or 32) is refused from that header too.
  void LockFrame(int index);
  // Releases the locked frame and clears CurrentPage. Does nothing when none is
  // locked.
  void UnlockFrame();

  // The locked frame's size and bits per pixel; 0 when no frame is locked.
  unsigned FrameWidth() const;
  unsigned FrameHeight() const;
  unsigned FrameBitsPerPixel() const;

  // The locked frame as a bitmap in the display format (pfDevice), its own size,
  // every pixel the colour its index names in the frame's palette (indices the
  // palette does not hold show black). 1-, 4- and 8-bit palette frames are read, and
  // 24- and 32-bit frames of other file types. The caller owns the result.
  // Throws EImageError when no frame is locked ("Cannot decode frame 3 of PATH" for
  // a frame FreeImage could not decode; "PATH is not a GIF image (it is a PNG
  // image)" for a one-frame file of another type whose frame FreeImage could not
  // give, as it cannot for its single-picture formats; "Frame 3 of PATH has no
  // pixels (0 x 5)" for a frame declaring a width or height of 0), when the frame
  // is larger than pdf::TBitmap::kMaxPixels or memory runs out ("Frame 3 of PATH is
  // too large (W x H pixels)", "Not enough memory for frame 3 of PATH"), or for a
  // pixel layout it does not read. Frame numbers in messages count from 1.
  // With `keepIndices` a palette frame comes as pf8bit instead, each pixel its
  // index, the palette the frame's (entries past its table black): the same colours
  // in a quarter of the memory. Other frames come as without it.
  std::unique_ptr<pdf::TBitmap> CreateFrameBitmap(bool keepIndices = false) const;
  // The memory the bitmap CreateFrameBitmap(keepIndices) makes of the locked frame
  // takes (pdf::TBitmap::PixelBytes), known before it is made.
  std::uint64_t FrameBitmapBytes(bool keepIndices) const;
  // The locked frame as FreeImage holds it, checked as CreateFrameBitmap checks it
  // (same errors), for readers that need its palette indices and metadata. Owned
  // by this object; valid until the frame is unlocked.
  FIBITMAP* DecodedFrame() const;

  struct TFrameSize {
    unsigned Width = 0;
    unsigned Height = 0;
  };
  // The logical screen of the open GIF file, as its header declares it (frames are
  // placed on it by their offsets); nothing for other file types or no open file.
  std::optional<TFrameSize> LogicalScreen() const;
  // The size frame `index` (0-based) of the open file declares, read without
  // decoding a pixel (a GIF's image descriptor, the header FreeImage loads alone
  // for other types); nothing when it cannot be told.
  std::optional<TFrameSize> DeclaredFrameSize(int index);
  // How long frame `index` of the open GIF file is shown before the next one, in
  // milliseconds: the delay of its graphic control extension as the file stores it
  // (0 without one). Nothing for other file types, no open file or no such frame.
  std::optional<std::uint32_t> FrameDelay(int index) const;
  // Throws the EImageError of a frame refused for its size, for the frame asked
  // for last, naming `size` (its own, or that of the screen it is shown on): "Frame
  // 3 of PATH has no pixels (0 x 5)" when a side is 0, else "Frame 3 of PATH is too
  // large (W x H pixels)".
  [[noreturn]] void ThrowForSize(const TFrameSize& size) const;

  // For a locked GIF frame whose image data ends before all the pixels it declares,
  // the sentence that says so: "Frame 2 of PATH is incomplete: its image data ends
  // after 100 of 3072 pixels". FreeImage decodes such a frame without a word and
  // leaves the pixels the data does not reach palette entry 0 (see
  // GifFramePixelsInData). Empty for a whole frame and when no frame is locked.
  std::string IncompleteFrameText() const;

  // The open image's handle; null when none is open (or the last open failed).
  FIMULTIBITMAP* CurrentImage() const { return currentImage_; }
  // The locked frame's handle; null when none is locked. Owned by this object; it
  // stays valid until the frame is unlocked.
  FIBITMAP* CurrentPage() const { return currentPage_; }

  // The first message the image library gave while the last open ran and while the
  // frames of that file were read, for a host to show once per file (see
  // TImageLibrary::TMessageCapture for its form); empty when it gave none. Each open
  // starts afresh; a close keeps it, so it may explain why a file opened as no image
  // or without frames.
  std::string DecoderMessage() const;

  // The frame a reader has chosen to show, for it to lock (the window's preview
  // shows the first). Set to 0 by every open; nothing else here reads or changes it.
  int CurrentPageIndex = 0;

 private:
  // The size frame `index` declares, read without decoding its pixels; nothing when
  // it cannot be told.
  std::optional<TFrameSize> DeclaredSize(int index);
  // "PATH is not a GIF image (it is a PNG image)" for the open file.
  std::string NotAGifText() const;
  // "frame N of PATH" for the frame asked for last, counting from 1.
  std::string FrameName() const;

  FIMULTIBITMAP* currentImage_ = nullptr;
  // The FreeImage type of the open file's content; FIF_UNKNOWN (-1) when none.
  int imageType_ = -1;
  // For files other than GIF: the same file opened again to load frames' headers
  // only (FIF_LOAD_NOPIXELS); opened by the first lock that needs it.
  FIMULTIBITMAP* headerImage_ = nullptr;
  FIBITMAP* currentPage_ = nullptr;
  // The owner of currentPage_ when the frame was loaded through a frame view; empty
  // when it was locked in currentImage_.
  TLoadedBitmap loadedPage_;
  // The index given to the last LockFrame, for error messages.
  int requestedIndex_ = 0;
  // The declared size of that frame when it was refused for it: too large, or
  // without pixels (a width or height of 0).
  std::optional<TFrameSize> refusedSize_;
  // Whether the image library was asked for that frame and gave none.
  bool libraryGaveNothing_ = false;
  // For the locked GIF frame: the pixels it declares, and those its data holds.
  std::uint64_t declaredPixels_ = 0;
  std::uint64_t dataPixels_ = 0;
  std::string currentPath_;
  // What FrameCount() gives for the open image, settled at the open.
  int frameCount_ = 0;
  // The file behind currentImage_; FreeImage reads from it until the close.
  std::unique_ptr<TBufferedFile> currentFile_;
  // For GIF files: where each frame lies and the size it declares, read at the open.
  TGifIndex gifIndex_;
  // Whether GIF frames are read through single-frame views (the index found every
  // frame FreeImage counts, or the whole frames of a damaged file were asked for)
  // rather than locked in currentImage_.
  bool framesByView_ = false;
  TGifIndices gifIndices_ = TGifIndices::TableDepth;
  std::string decoderMessage_;
};

// Locks one frame for the lifetime of the guard and on destruction unlocks it
// (clearing CurrentPage), on every path. The frame may be null; check Locked().
class TFrameLock {
 public:
  TFrameLock(TMultiFrameImage& image, int index);
  ~TFrameLock();
  TFrameLock(const TFrameLock&) = delete;
  TFrameLock& operator=(const TFrameLock&) = delete;

  bool Locked() const { return image_.CurrentPage() != nullptr; }

 private:
  TMultiFrameImage& image_;
};

}  // namespace tarnwell::imaging
