// Damaged, hostile and mislabelled files: whatever FreeImage makes of them, the
// image source never crashes, never hands out a bitmap of the wrong size, and
// reports a frame it cannot turn into a bitmap as an EImageError.
#include <FreeImage.h>

#include <functional>

#include "frame_snapshot.h"
#include "imaging/errors.h"
#include "imaging_fixture.h"

namespace tarnwell::imaging {
namespace {

using test_support::DistinctPalette;
using test_support::GifFrame;
using test_support::GifImage;
using test_support::GifLayout;
using test_support::PatternIndices;

GifImage ThreeFrames() {
  GifImage gif;
  gif.ScreenWidth = 64;
  gif.ScreenHeight = 48;
  gif.GlobalPalette = DistinctPalette(16, 2);
  for (unsigned i = 0; i < 3; ++i) {
    GifFrame frame;
    frame.Width = 64;
    frame.Height = 48;
    frame.Indices = PatternIndices(64, 48, 16, i);
    gif.Frames.push_back(frame);
  }
  return gif;
}

// Every frame FreeImage offers either becomes a bitmap of exactly the frame's size
// or fails with an EImageError naming the frame; nothing else may happen.
void ExpectEveryFrameBitmapOrError(TMultiFrameImage& image) {
  for (int i = 0; i < image.FrameCount(); ++i) {
    TFrameLock lock(image, i);
    try {
      const auto bitmap = image.CreateFrameBitmap();
      EXPECT_EQ(static_cast<unsigned>(bitmap->Width()), image.FrameWidth());
      EXPECT_EQ(static_cast<unsigned>(bitmap->Height()), image.FrameHeight());
    } catch (const EImageError& e) {
      // "Cannot decode frame 3 of ..." or "Frame 3 of ... is too large ...".
      EXPECT_NE(std::string(e.what()).find("rame " + std::to_string(i + 1) + " of "), std::string::npos)
          << e.what();
    }
  }
  EXPECT_EQ(image.CurrentPage(), nullptr);
}

// Frame `index` of the open image is refused: it does not lock, and asking for its
// bitmap raises `message`.
void ExpectFrameRefused(TMultiFrameImage& image, const std::string& message, int index = 0) {
  TFrameLock lock(image, index);
  EXPECT_FALSE(lock.Locked());
  try {
    image.CreateFrameBitmap();
    ADD_FAILURE() << "the frame became a bitmap";
  } catch (const EImageError& e) {
    EXPECT_EQ(std::string(e.what()), message);
  }
}

TEST_F(ImagingTest, HugeDeclaredFrameIsRefusedWithoutDecoding) {
  GifImage gif;
  gif.ScreenWidth = 65535;
  gif.ScreenHeight = 65535;
  gif.GlobalPalette = DistinctPalette(256, 1);
  GifFrame frame;
  frame.Width = 65535;
  frame.Height = 65535;
  frame.Indices = PatternIndices(100, 10, 256, 1);  // the data ends long before the frame does
  gif.Frames.push_back(frame);
  const std::string path = Write("huge.gif", gif);
  ASSERT_LT(std::filesystem::file_size(path), 4096u);

  image_.OpenMultiFrameImage(path);
  ASSERT_EQ(image_.FrameCount(), 1);
  TFrameLock lock(image_, 0);
  EXPECT_FALSE(lock.Locked());
  EXPECT_EQ(image_.FrameWidth(), 0u);
  try {
    image_.CreateFrameBitmap();
    FAIL() << "a 65535 x 65535 frame became a bitmap";
  } catch (const EImageError& e) {
    EXPECT_EQ(std::string(e.what()), "Frame 1 of " + path + " is too large (65535 x 65535 pixels)");
  }
}

TEST_F(ImagingTest, HugeScreenWithSmallFrameDecodesTheFrame) {
  GifImage gif = ThreeFrames();
  gif.ScreenWidth = 65535;
  gif.ScreenHeight = 65535;
  gif.Frames.resize(1);
  gif.Frames[0].Left = 60000;
  gif.Frames[0].Top = 60000;
  image_.OpenMultiFrameImage(Write("screen.gif", gif));
  ExpectFrameMatches(gif, 0);
}

// Files cut short or garbled at various places. FreeImage 3.18 gives up on the whole
// file when its scan of the blocks runs into the damage (it then reports no frames);
// the test holds only what must stay true whatever the library does.
enum class Damage { CutInFirstFrameData, CutInSecondFrameData, CutInDescriptor, CutBeforeFirstFrame, GarbledData, BadCodeSize };

std::string DamageName(const ::testing::TestParamInfo<Damage>& info) {
  static constexpr const char* kNames[] = {"CutInFirstFrameData", "CutInSecondFrameData", "CutInDescriptor",
                                           "CutBeforeFirstFrame", "GarbledData", "BadCodeSize"};
  return kNames[static_cast<int>(info.param)];
}

class DamagedGifTest : public ImagingTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedGifTest, NeverCrashesAndGivesNoWrongSizedBitmap) {
  const GifImage gif = ThreeFrames();
  GifLayout layout;
  std::vector<std::uint8_t> bytes = test_support::EncodeGif(gif, &layout);
  const auto& f0 = layout.Frames[0];
  const auto& f1 = layout.Frames[1];
  switch (GetParam()) {
    case Damage::CutInFirstFrameData: bytes = test_support::Truncated(bytes, (f0.DataBegin + f0.DataEnd) / 2); break;
    case Damage::CutInSecondFrameData: bytes = test_support::Truncated(bytes, (f1.DataBegin + f1.DataEnd) / 2); break;
    case Damage::CutInDescriptor: bytes = test_support::Truncated(bytes, f0.Descriptor + 4); break;
    case Damage::CutBeforeFirstFrame: bytes = test_support::Truncated(bytes, f0.Descriptor); break;
    case Damage::GarbledData:
      for (std::size_t i = f1.DataBegin + 2; i + 2 < f1.DataEnd; ++i) bytes[i] ^= 0x5A;
      break;
    case Damage::BadCodeSize: bytes[f1.DataBegin] = 11; break;
  }
  const std::string path = WriteBytes("damaged.gif", bytes);
  image_.OpenMultiFrameImage(path);
  EXPECT_LE(image_.FrameCount(), 3);
  // Whatever FreeImage makes of the file reading it by path itself, the image source
  // makes of it too, frame for frame.
  ExpectSameFrames(FramesBySource(image_), FramesByFreeImage(path));
  ExpectEveryFrameBitmapOrError(image_);
  // The object stays usable: a sound file opens afterwards.
  image_.OpenMultiFrameImage(Write("sound.gif", gif));
  EXPECT_EQ(image_.FrameCount(), 3);
  ExpectFrameMatches(gif, 2);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedGifTest,
                         ::testing::Values(Damage::CutInFirstFrameData, Damage::CutInSecondFrameData,
                                           Damage::CutInDescriptor, Damage::CutBeforeFirstFrame,
                                           Damage::GarbledData, Damage::BadCodeSize),
                         DamageName);

// Files whose blocks break off before the trailer, which FreeImage refuses whole.
// Opened for a conversion they keep the frames that lie whole before the damage,
// each exactly as encoded, and say what is wrong; opened as FreeImage counts them
// (the list's rows, the preview) they still have no frame.
struct SalvageCase {
  const char* Name;
  std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&, const GifLayout&)> Damage;
  int WholeFrames;
  // What follows "PATH is damaged "; "@" stands for the offset where the last whole
  // frame ends.
  const char* Says;
};

void PrintTo(const SalvageCase& c, std::ostream* out) { *out << c.Name; }

class SalvageTest : public ImagingTest, public ::testing::WithParamInterface<SalvageCase> {};

TEST_P(SalvageTest, WholeFramesBeforeTheDamageAreKept) {
  const GifImage gif = ThreeFrames();
  GifLayout layout;
  const std::vector<std::uint8_t> whole = test_support::EncodeGif(gif, &layout);
  const std::string path = WriteBytes("damaged.gif", GetParam().Damage(whole, layout));

  image_.OpenMultiFrameImage(path);
  EXPECT_EQ(image_.FrameCount(), 0);

  image_.OpenMultiFrameImage(path, TDamagedGif::WholeFrames);
  ASSERT_EQ(image_.FrameCount(), GetParam().WholeFrames);
  for (int i = 0; i < GetParam().WholeFrames; ++i) ExpectFrameMatches(gif, i);
  std::string says = GetParam().Says;
  if (const std::size_t at = says.find('@'); at != std::string::npos) {
    says.replace(at, 1, std::to_string(layout.Frames[static_cast<std::size_t>(GetParam().WholeFrames) - 1].DataEnd));
  }
  EXPECT_EQ(image_.DamageText(), path + " is damaged " + says);
}

std::vector<std::uint8_t> Inserted(std::vector<std::uint8_t> bytes, std::size_t at,
                                   std::initializer_list<std::uint8_t> insert) {
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), insert);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Damages, SalvageTest,
    ::testing::Values(
        SalvageCase{"NoTrailer",
                    [](auto bytes, auto&) { return test_support::Truncated(bytes, bytes.size() - 1); }, 3,
                    "after frame 3 (the file ends without its trailer)"},
        SalvageCase{"StrayByteAfterTheLastFrame",
                    [](auto bytes, auto& layout) { return Inserted(bytes, layout.Frames[2].DataEnd, {0}); }, 3,
                    "after frame 3 (unknown block at byte @)"},
        SalvageCase{"GarbageAfterTheFirstFrame",
                    [](auto bytes, auto& layout) { return Inserted(bytes, layout.Frames[0].DataEnd, {'x', 'y'}); },
                    1, "after frame 1 (unknown block at byte @)"},
        SalvageCase{"CutInTheThirdFramesData",
                    [](auto bytes, auto& layout) {
                      return test_support::Truncated(bytes, (layout.Frames[2].DataBegin + layout.Frames[2].DataEnd) / 2);
                    },
                    2, "after frame 2 (the file ends inside frame 3)"},
        SalvageCase{"CutInTheSecondDescriptor",
                    [](auto bytes, auto& layout) { return test_support::Truncated(bytes, layout.Frames[1].Descriptor + 4); },
                    1, "after frame 1 (the file ends inside frame 2)"},
        SalvageCase{"CutInAnExtension",
                    [](auto bytes, auto& layout) {
                      return test_support::Truncated(Inserted(bytes, layout.Frames[1].DataEnd, {0x21, 0xFE, 5, 'a'}),
                                                     layout.Frames[1].DataEnd + 4);
                    },
                    2, "after frame 2 (the file ends inside an extension block)"},
        SalvageCase{"CutInTheFirstFramesData",
                    [](auto bytes, auto& layout) { return test_support::Truncated(bytes, layout.Frames[0].DataBegin + 9); },
                    0, "before its first frame (the file ends inside frame 1)"}),
    [](const auto& info) { return std::string(info.param.Name); });

// The pixels of a locked FreeImage frame whose palette index is not 0.
std::uint64_t NonZeroPixels(FIBITMAP* page) {
  const unsigned bpp = FreeImage_GetBPP(page);
  std::uint64_t count = 0;
  for (unsigned y = 0; y < FreeImage_GetHeight(page); ++y) {
    const BYTE* row = FreeImage_GetScanLine(page, static_cast<int>(y));
    for (unsigned x = 0; x < FreeImage_GetWidth(page); ++x) {
      const unsigned perByte = 8 / bpp;
      const unsigned index = (row[x / perByte] >> (8 - bpp * (x % perByte + 1))) & ((1u << bpp) - 1);
      count += index != 0;
    }
  }
  return count;
}

// Frames whose data ends early are decoded by FreeImage without a word, the pixels
// the data does not reach left at palette entry 0. Every index encoded here is
// other than 0, so the pixels FreeImage decoded are those that are not 0: the
// image source must count as many from the data, and call the frame incomplete
// exactly when they fall short. Over LZW code sizes of 1 to 8 bits, runs (codes that name
// the entry being made), interlacing, a code table that fills, and data that ends
// with an end code or with its sub-blocks.
struct DataLengthCase {
  const char* Name;
  int Width;
  int Height;
  int Colors;
  bool Interlaced;
};

void PrintTo(const DataLengthCase& c, std::ostream* out) { *out << c.Name; }

class DataLengthTest : public ImagingTest, public ::testing::WithParamInterface<DataLengthCase> {};

TEST_P(DataLengthTest, IncompleteFramesAreThoseTheDecoderDidNotFill) {
  const DataLengthCase& c = GetParam();
  GifImage gif;
  gif.ScreenWidth = c.Width;
  gif.ScreenHeight = c.Height;
  gif.GlobalPalette = DistinctPalette(c.Colors, 3);
  GifFrame frame;
  frame.Width = c.Width;
  frame.Height = c.Height;
  frame.Interlaced = c.Interlaced;
  frame.Indices = PatternIndices(c.Width, c.Height, c.Colors, 5);
  for (std::uint8_t& index : frame.Indices) index = index == 0 ? 1 : index;
  gif.Frames = {frame};
  const std::uint64_t pixels = frame.Indices.size();

  // The data cut after a number of pixels (then an end code), or its sub-blocks
  // ending after the first one (the file is then damaged after the frame).
  std::vector<std::vector<std::uint8_t>> files;
  for (const std::uint64_t kept : {std::uint64_t{0}, std::uint64_t{1}, pixels / 3, pixels - 1, pixels}) {
    GifImage cut = gif;
    cut.Frames[0].Indices.resize(kept);
    files.push_back(test_support::EncodeGif(cut));
  }
  GifLayout layout;
  std::vector<std::uint8_t> shortChain = test_support::EncodeGif(gif, &layout);
  if (layout.Frames[0].DataEnd - layout.Frames[0].DataBegin > 258) shortChain[layout.Frames[0].DataBegin + 257] = 0;
  files.push_back(shortChain);

  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE("file " + std::to_string(i));
    const std::string path = WriteBytes("frame.gif", files[i]);
    image_.OpenMultiFrameImage(path, TDamagedGif::WholeFrames);
    const TFrameLock lock(image_, 0);
    ASSERT_TRUE(lock.Locked());
    const std::uint64_t decoded = NonZeroPixels(image_.CurrentPage());
    EXPECT_EQ(image_.IncompleteFrameText(),
              decoded == pixels ? std::string()
                                : "Frame 1 of " + path + " is incomplete: its image data ends after " +
                                      std::to_string(decoded) + " of " + std::to_string(pixels) + " pixels");
  }

  // A whole frame whose last pixels are palette entry 0, like those a decoder never
  // reached, is still whole.
  GifImage darkEdge = gif;
  for (std::size_t at = static_cast<std::size_t>(c.Width) - 1; at < pixels; at += static_cast<std::size_t>(c.Width)) {
    darkEdge.Frames[0].Indices[at] = 0;
  }
  image_.OpenMultiFrameImage(Write("dark-edge.gif", darkEdge), TDamagedGif::WholeFrames);
  const TFrameLock lock(image_, 0);
  ASSERT_TRUE(lock.Locked());
  EXPECT_EQ(image_.IncompleteFrameText(), "");
}

INSTANTIATE_TEST_SUITE_P(Frames, DataLengthTest,
                         ::testing::Values(DataLengthCase{"OneBitCodesOfOneColour", 37, 23, 2, false},
                                           DataLengthCase{"TwoBitCodes", 29, 31, 4, false},
                                           DataLengthCase{"FourBitCodesInterlaced", 41, 27, 16, true},
                                           DataLengthCase{"EightBitCodesFillingTheTable", 200, 120, 256, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ImagingTest, FrameWhoseDataEndsEarlyKeepsItsDeclaredSize) {
  GifImage gif = ThreeFrames();
  gif.Frames.resize(1);
  gif.Frames[0].Indices.resize(100);
  image_.OpenMultiFrameImage(Write("short.gif", gif));
  ASSERT_EQ(image_.FrameCount(), 1);
  ExpectEveryFrameBitmapOrError(image_);
}

// A 24-bit picture written by FreeImage in the given format.
bool SavePicture(FREE_IMAGE_FORMAT format, const std::string& path) {
  FIBITMAP* picture = FreeImage_Allocate(7, 5, 24);
  if (!picture) return false;
  for (unsigned y = 0; y < 5; ++y) {
    BYTE* line = FreeImage_GetScanLine(picture, static_cast<int>(y));  // 0 is the bottom row
    for (unsigned x = 0; x < 7; ++x) {
      line[3 * x + FI_RGBA_RED] = static_cast<BYTE>(x * 30);
      line[3 * x + FI_RGBA_GREEN] = static_cast<BYTE>(y * 40);
      line[3 * x + FI_RGBA_BLUE] = 200;
    }
  }
  const bool saved = FreeImage_Save(format, picture, path.c_str(), 0);
  FreeImage_Unload(picture);
  return saved;
}

// A TIFF named .gif opens by its content; its 24-bit pixels come through unchanged.
// libtiff's remarks about its tags reach no terminal.
TEST_F(ImagingTest, TiffNamedGifOpensByContent) {
  const std::string path = (folder_ / "really-a-tiff.gif").string();
  ASSERT_TRUE(SavePicture(FIF_TIFF, path));
  ::testing::internal::CaptureStderr();
  image_.OpenMultiFrameImage(path);
  ASSERT_EQ(image_.FrameCount(), 1);
  TFrameLock lock(image_, 0);
  EXPECT_EQ(image_.FrameBitsPerPixel(), 24u);
  const auto bitmap = image_.CreateFrameBitmap();
  ASSERT_EQ(bitmap->Width(), 7);
  ASSERT_EQ(bitmap->Height(), 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      const auto color = bitmap->PixelColor(x, y);
      EXPECT_EQ(color.Red, x * 30);
      EXPECT_EQ(color.Green, (4 - y) * 40);  // bitmap rows count from the top
      EXPECT_EQ(color.Blue, 200);
    }
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// An uncompressed 8-bit grey TIFF that declares `width` x `height` pixels but holds
// four bytes of them: 138 bytes in all.
std::vector<std::uint8_t> TiffDeclaring(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> out = {'I', 'I', 42, 0, 12, 0, 0, 0, 0x11, 0x22, 0x33, 0x44};
  auto put = [&out](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  struct Entry {
    std::uint16_t Tag;
    bool Long;
    std::uint32_t Value;
  };
  const Entry entries[] = {{256, true, width}, {257, true, height}, {258, false, 8},     {259, false, 1},
                           {262, false, 1},    {273, true, 8},      {277, false, 1},     {278, true, height},
                           {279, true, 4},     {284, false, 1}};
  put(std::size(entries), 2);
  for (const Entry& e : entries) {
    put(e.Tag, 2);
    put(e.Long ? 4 : 3, 2);  // LONG or SHORT
    put(1, 4);
    put(e.Value, 4);
  }
  put(0, 4);  // no next directory
  return out;
}

// A TIFF named .gif that declares 40000 x 40000 pixels is refused from its header,
// before any pixel is allocated or decoded, and libtiff's complaints about it (tens
// of thousands once it decodes) reach no terminal: the first is kept for the host.
TEST_F(ImagingTest, HugeTiffIsRefusedBeforeDecodingAndQuietly) {
  const std::string path = WriteBytes("huge-tiff.gif", TiffDeclaring(40000, 40000));
  ASSERT_EQ(std::filesystem::file_size(path), 138u);
  ::testing::internal::CaptureStderr();
  image_.OpenMultiFrameImage(path);
  ASSERT_EQ(image_.FrameCount(), 1);
  ExpectFrameRefused(image_, "Frame 1 of " + path + " is too large (40000 x 40000 pixels)");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(image_.DecoderMessage().rfind("TIFF: ", 0), 0u) << image_.DecoderMessage();
}

// FreeImage opens a single-picture format such as PNG as one page but cannot lock
// it through its multi-page interface (by path or by handle alike): the frame is
// refused, and the message says what the file is instead of a GIF.
TEST_F(ImagingTest, PictureOfAnotherTypeNamedGifIsNamedForWhatItIs) {
  struct Case {
    FREE_IMAGE_FORMAT Format;
    const char* Is;
  };
  for (const Case c : {Case{FIF_PNG, "a PNG"}, Case{FIF_BMP, "a BMP"}, Case{FIF_JPEG, "a JPEG"},
                       Case{FIF_PPMRAW, "a PNM"}}) {
    const std::string path = (folder_ / "picture.gif").string();
    ASSERT_TRUE(SavePicture(c.Format, path));
    image_.OpenMultiFrameImage(path);
    ASSERT_EQ(image_.FrameCount(), 1);
    ExpectFrameRefused(image_, path + " is not a GIF image (it is " + c.Is + " image)");
  }
}

// A frame declaring a width or height of 0 is refused as such, before FreeImage
// fails to allocate it with a message that blames a possible lack of memory.
TEST_F(ImagingTest, FrameWithoutPixelsIsNamedAsSuch) {
  GifImage gif = ThreeFrames();
  gif.Frames[1].Width = 0;
  gif.Frames[2].Width = gif.Frames[2].Height = 0;
  for (std::size_t i = 1; i < 3; ++i) gif.Frames[i].Indices.clear();
  const std::string path = Write("empty-frames.gif", gif);
  image_.OpenMultiFrameImage(path);
  ASSERT_EQ(image_.FrameCount(), 3);
  ExpectFrameMatches(gif, 0);
  ExpectFrameRefused(image_, "Frame 2 of " + path + " has no pixels (0 x 48)", 1);
  ExpectFrameRefused(image_, "Frame 3 of " + path + " has no pixels (0 x 0)", 2);
  EXPECT_EQ(image_.DecoderMessage(), "");
}

// Icon files whose header counts more icons than the file has directory entries
// for (6 header bytes, then 16 per entry). FreeImage believes the count: five bytes
// cut from an icon's header once opened as tens of thousands of frames, each
// decoded from memory that was never filled. Such a file has only the frames whose
// entries it holds, and every one of those becomes a bitmap or a frame's error.
struct IconCountCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  int frames;
};

void PrintTo(const IconCountCase& c, std::ostream* out) { *out << c.name; }

class IconCountTest : public ImagingTest, public ::testing::WithParamInterface<IconCountCase> {};

TEST_P(IconCountTest, FramesAreTheEntriesTheFileHolds) {
  const IconCountCase& c = GetParam();
  const std::string path = WriteBytes(std::string(c.name) + ".gif", c.bytes);
  image_.OpenMultiFrameImage(path);
  ASSERT_NE(image_.CurrentImage(), nullptr);
  EXPECT_EQ(image_.FrameCount(), c.frames);
  ExpectEveryFrameBitmapOrError(image_);
}

std::vector<std::uint8_t> IconHeader(std::uint16_t count, std::size_t entryBytes) {
  // Reserved 0, type 1 (icon), the entry count; then `entryBytes` zero bytes.
  std::vector<std::uint8_t> bytes(6 + entryBytes, 0);
  bytes[2] = 1;
  bytes[4] = static_cast<std::uint8_t>(count);
  bytes[5] = static_cast<std::uint8_t>(count >> 8);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Icons, IconCountTest,
    ::testing::Values(IconCountCase{"HeaderCutShortDecodesUninitialisedMemory", {0, 0, 1, 0, 1}, 0},
                      IconCountCase{"Count65535WithNoDirectory", IconHeader(65535, 0), 0},
                      IconCountCase{"FirstEntryCutShort", IconHeader(1, 15), 0},
                      IconCountCase{"ThreeCountedTwoHeld", IconHeader(3, 32), 2},
                      IconCountCase{"TwoCountedTwoHeld", IconHeader(2, 32), 2}),
    [](const ::testing::TestParamInfo<IconCountCase>& info) { return std::string(info.param.name); });

// A 2 x 2 24-bit icon of 86 bytes: header, one directory entry, the bitmap's header,
// its pixels (bottom row first, BGR, rows padded to 4 bytes) and an opaque mask.
// `count` is what the header says; `bits`, `width` and `height` what the bitmap's
// header says (its height counts the mask's rows too).
std::vector<std::uint8_t> TwoByTwoIcon(std::uint16_t count, std::uint16_t bits = 24, std::int32_t width = 2,
                                       std::int32_t height = 4, std::uint32_t headerSize = 40) {
  std::vector<std::uint8_t> out = IconHeader(count, 0);
  auto put = [&out](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  put(2, 1), put(2, 1), put(0, 1), put(0, 1), put(1, 2), put(24, 2), put(40 + 16 + 8, 4), put(22, 4);
  put(headerSize, 4), put(static_cast<std::uint32_t>(width), 4), put(static_cast<std::uint32_t>(height), 4), put(1, 2),
      put(bits, 2);
  for (int i = 0; i < 6; ++i) put(0, 4);
  out.insert(out.end(), {90, 80, 70, 120, 110, 100, 0, 0, 30, 20, 10, 60, 50, 40, 0, 0});
  out.resize(out.size() + 8, 0);
  return out;
}

// The icon's picture comes through whether its count is true or raised past what
// the file holds (86 bytes hold 5 entries); the other "entries" are whatever the
// bitmap's bytes make of them and must not crash.
TEST_F(ImagingTest, IconKeepsItsPictureWhenItsCountIsRaised) {
  struct Case {
    std::uint16_t count;
    int frames;
  };
  for (const Case c : {Case{1, 1}, Case{65535, 5}}) {
    SCOPED_TRACE(c.count);
    const std::vector<std::uint8_t> bytes = TwoByTwoIcon(c.count);
    ASSERT_EQ(bytes.size(), 86u);
    image_.OpenMultiFrameImage(WriteBytes("icon.gif", bytes));
    ASSERT_EQ(image_.FrameCount(), c.frames);
    {
      TFrameLock lock(image_, 0);
      const auto bitmap = image_.CreateFrameBitmap();
      ASSERT_EQ(bitmap->Width(), 2);
      ASSERT_EQ(bitmap->Height(), 2);
      const std::uint8_t want[2][2][3] = {{{10, 20, 30}, {40, 50, 60}}, {{70, 80, 90}, {100, 110, 120}}};
      for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
          const auto color = bitmap->PixelColor(x, y);
          EXPECT_EQ(color.Red, want[y][x][0]) << x << "," << y;
          EXPECT_EQ(color.Green, want[y][x][1]) << x << "," << y;
          EXPECT_EQ(color.Blue, want[y][x][2]) << x << "," << y;
        }
      }
    }
    ExpectEveryFrameBitmapOrError(image_);
  }
}

// FreeImage sizes an icon's rows from its bitmap header unchecked and reads more
// pixel bytes than the frame it allocated holds when the width or height is
// negative or the bit count one it does not know. Such a frame is refused before
// FreeImage reads it, and reported like any frame it cannot decode; so is one whose
// header starts like a PNG signature but is none (FreeImage reads it as a header).
struct BadIconHeaderCase {
  const char* name;
  std::uint16_t bits;
  std::int32_t width;
  std::int32_t height;
  std::uint32_t headerSize = 40;
};

class BadIconHeaderTest : public ImagingTest, public ::testing::WithParamInterface<BadIconHeaderCase> {};

TEST_P(BadIconHeaderTest, FrameIsRefusedBeforeItsPixelsAreRead) {
  const BadIconHeaderCase& c = GetParam();
  const std::string path = WriteBytes("icon.gif", TwoByTwoIcon(1, c.bits, c.width, c.height, c.headerSize));
  image_.OpenMultiFrameImage(path);
  ASSERT_EQ(image_.FrameCount(), 1);
  ExpectFrameRefused(image_, "Cannot decode frame 1 of " + path);
}

INSTANTIATE_TEST_SUITE_P(Icons, BadIconHeaderTest,
                         ::testing::Values(BadIconHeaderCase{"BitCount260OverflowsFrame", 260, 2, 4},
                                           BadIconHeaderCase{"NegativeHeightOverflowsFrame", 24, 2, -4},
                                           BadIconHeaderCase{"NegativeWidthOverflowsFrame", 24, -2, 4},
                                           // "\x89PNG", and then no more of the signature
                                           BadIconHeaderCase{"HalfAPngSignatureOverflowsFrame", 260, 2, 4, 0x474E5089}),
                         [](const ::testing::TestParamInfo<BadIconHeaderCase>& info) {
                           return std::string(info.param.name);
                         });

// The image library's first message about a file is kept for the host, and each
// open starts afresh: a GIF cut short says why it has no frames, a sound one says
// nothing.
TEST_F(ImagingTest, DecoderMessageIsTheFirstAboutTheFileOpenedLast) {
  const GifImage gif = ThreeFrames();
  GifLayout layout;
  const std::vector<std::uint8_t> bytes = test_support::EncodeGif(gif, &layout);
  const auto& f1 = layout.Frames[1];
  image_.OpenMultiFrameImage(WriteBytes("cut.gif", test_support::Truncated(bytes, (f1.DataBegin + f1.DataEnd) / 2)));
  EXPECT_EQ(image_.FrameCount(), 0);
  EXPECT_EQ(image_.DecoderMessage(), "GIF: EOF reading sub-block");
  image_.CloseMultiFrameImage();
  EXPECT_EQ(image_.DecoderMessage(), "GIF: EOF reading sub-block");
  image_.OpenMultiFrameImage(Write("sound.gif", gif));
  ExpectEveryFrameBitmapOrError(image_);
  EXPECT_EQ(image_.DecoderMessage(), "");
}

}  // namespace
}  // namespace tarnwell::imaging
