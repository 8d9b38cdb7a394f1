// GIF frames are read one at a time through single-frame views of their file. That
// must give, frame for frame and byte for byte, what FreeImage gives through its own
// multi-page reading, for every kind of file the program may be handed: many frames,
// local and global palettes, odd sizes, offsets, transparency, blocks between the
// frames, damaged and cut files, and other content named .gif. (Interlaced frames 2
// to 4 rows high are left out: there the two differ on purpose, see
// InterlacedHeightTest.)
#include <functional>

#include "frame_snapshot.h"
#include "imaging_fixture.h"

namespace tarnwell::imaging {
namespace {

using test_support::DistinctPalette;
using test_support::GifFrame;
using test_support::GifImage;
using test_support::GifLayout;
using test_support::PatternIndices;
using Bytes = std::vector<std::uint8_t>;

// Frames of many sizes at many offsets: the global table or a local one of 2, 16 or
// 256 colours, some transparent, some interlaced, with delays and disposals.
GifImage ManyFrames() {
  GifImage gif;
  gif.ScreenWidth = 97;
  gif.ScreenHeight = 61;
  gif.LoopCount = 3;
  gif.GlobalPalette = DistinctPalette(16, 1);
  for (unsigned i = 0; i < 48; ++i) {
    GifFrame frame;
    frame.Width = 1 + static_cast<int>(i * 7 % 37);
    frame.Height = 1 + static_cast<int>(i * 5 % 29);
    frame.Left = static_cast<int>(i * 3);
    frame.Top = static_cast<int>(i * 2);
    static constexpr int kColors[] = {16, 2, 16, 256};
    const int colors = kColors[i % 4];
    if (i % 4 != 0) frame.LocalPalette = DistinctPalette(colors, i);
    frame.Indices = PatternIndices(frame.Width, frame.Height, colors, i);
    if (i % 5 == 0) frame.TransparentIndex = static_cast<int>(i % 2);
    frame.Interlaced = i % 3 == 0 && (frame.Height < 2 || frame.Height > 4);
    frame.DelayCentiseconds = static_cast<int>(i % 7);
    frame.Disposal = static_cast<int>(i % 4);
    gif.Frames.push_back(std::move(frame));
  }
  return gif;
}

GifImage FewFrames() {
  GifImage gif = ManyFrames();
  gif.Frames.resize(4);
  return gif;
}

Bytes Spliced(Bytes bytes, std::size_t at, const Bytes& insert) {
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), insert.begin(), insert.end());
  return bytes;
}

const Bytes kComment = {0x21, 0xFE, 5, 'h', 'e', 'l', 'l', 'o', 3, 'a', 'b', 'c', 0};
const Bytes kApplication = {0x21, 0xFF, 11, 'X', 'M', 'P', ' ', 'D', 'a', 't', 'a', 'X', 'M', 'P', 3, 1, 2, 3, 0};
const Bytes kPlainText = {0x21, 0x01, 12, 0, 0, 0, 0, 8, 0, 8, 0, 4, 4, 1, 0, 2, 'h', 'i', 0};
// A control extension making colour 1 transparent, with a delay.
const Bytes kControl = {0x21, 0xF9, 4, 0x05, 10, 0, 1, 0};

// Comments, application and plain-text blocks before the first frame, between
// frames, and between a frame's control extension and its image.
Bytes ExtensionsBetweenFrames() {
  GifLayout layout;
  const GifImage gif = FewFrames();
  Bytes bytes = test_support::EncodeGif(gif, &layout);
  // Splice from the back so that earlier offsets stay valid.
  bytes = Spliced(bytes, layout.Frames[3].Descriptor, kComment);                 // after frame 3's control block
  bytes = Spliced(bytes, layout.Frames[2].Descriptor, kPlainText);               // frame 2 has none
  bytes = Spliced(bytes, layout.Frames[1].DataEnd, kApplication);                // right after frame 1
  bytes = Spliced(bytes, layout.Frames[0].Descriptor - kControl.size(), kComment);  // before frame 0's control block
  return bytes;
}

// Runs of comments, empty ones too, among other extensions before every frame, and
// one block interrupting a frame's control extension and its image.
Bytes CommentsAmongExtensions() {
  const Bytes emptyComment = {0x21, 0xFE, 0};
  Bytes run = emptyComment;
  for (const Bytes& block : {kApplication, emptyComment, emptyComment, kComment, kPlainText, emptyComment}) {
    run.insert(run.end(), block.begin(), block.end());
  }
  GifLayout layout;
  Bytes bytes = test_support::EncodeGif(FewFrames(), &layout);
  for (std::size_t i = layout.Frames.size(); i-- > 0;) {
    bytes = Spliced(bytes, layout.Frames[i].Descriptor, i == 3 ? kComment : run);
  }
  return bytes;
}

// Two control extensions before one frame (the later one counts), and one after the
// last frame (it belongs to no frame).
Bytes RepeatedControlExtensions() {
  GifLayout layout;
  Bytes bytes = test_support::EncodeGif(FewFrames(), &layout);
  bytes = Spliced(bytes, layout.Frames[3].DataEnd, kControl);
  bytes = Spliced(bytes, layout.Frames[2].Descriptor, kControl);
  return bytes;
}

Bytes WithoutTrailer() {
  Bytes bytes = test_support::EncodeGif(FewFrames());
  bytes.pop_back();
  return bytes;
}

Bytes CutInThirdFrameData() {
  GifLayout layout;
  const Bytes bytes = test_support::EncodeGif(FewFrames(), &layout);
  return test_support::Truncated(bytes, (layout.Frames[2].DataBegin + layout.Frames[2].DataEnd) / 2);
}

Bytes GarbledSecondFrame() {
  GifLayout layout;
  Bytes bytes = test_support::EncodeGif(FewFrames(), &layout);
  for (std::size_t i = layout.Frames[1].DataBegin + 2; i + 2 < layout.Frames[1].DataEnd; ++i) bytes[i] ^= 0x5A;
  return bytes;
}

// Frames that declare more (or fewer) pixels than their data holds, and one with no
// pixels at all.
GifImage OddData() {
  GifImage gif = FewFrames();
  gif.Frames[0].Indices.resize(gif.Frames[0].Indices.size() / 2);
  gif.Frames[1].Width = 0;
  gif.Frames[1].Indices.clear();
  gif.Frames[2].Indices.resize(3);
  gif.Frames[2].Interlaced = true;
  gif.Frames[2].Height = 12;
  return gif;
}

// A picture FreeImage writes in another format: a 24-bit TIFF, a multi-page TIFF
// with pages of differing sizes, or a PNG.
FIBITMAP* Picture(unsigned width, unsigned height, unsigned seed) {
  FIBITMAP* picture = FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 24);
  for (unsigned y = 0; y < height; ++y) {
    BYTE* line = FreeImage_GetScanLine(picture, static_cast<int>(y));
    for (unsigned x = 0; x < width; ++x) {
      line[3 * x + FI_RGBA_RED] = static_cast<BYTE>(x * 30 + seed);
      line[3 * x + FI_RGBA_GREEN] = static_cast<BYTE>(y * 40);
      line[3 * x + FI_RGBA_BLUE] = static_cast<BYTE>(200 - seed);
    }
  }
  return picture;
}

void SaveSmallPicture(FREE_IMAGE_FORMAT format, const std::string& path) {
  FIBITMAP* picture = Picture(7, 5, 0);
  ASSERT_TRUE(FreeImage_Save(format, picture, path.c_str(), 0));
  FreeImage_Unload(picture);
}

void SaveMultiPageTiff(const std::string& path) {
  FIMULTIBITMAP* tiff = FreeImage_OpenMultiBitmap(FIF_TIFF, path.c_str(), TRUE, FALSE, TRUE, 0);
  ASSERT_NE(tiff, nullptr);
  for (unsigned i = 0; i < 3; ++i) {
    FIBITMAP* page = Picture(5 + i * 4, 3 + i, i * 20);
    FreeImage_AppendPage(tiff, page);
    FreeImage_Unload(page);
  }
  ASSERT_TRUE(FreeImage_CloseMultiBitmap(tiff, 0));
}

Bytes HeaderOnly() { return test_support::Truncated(test_support::EncodeGif(FewFrames()), 13); }

struct CorpusCase {
  const char* Name;
  std::function<void(const std::string& path)> Write;
  // How many frames FreeImage finds (none in a GIF it cannot walk to the end).
  int Frames;
};

void PrintTo(const CorpusCase& c, std::ostream* out) { *out << c.Name; }

std::function<void(const std::string&)> Gif(std::function<GifImage()> make) {
  return [make](const std::string& path) { test_support::WriteGif(path, make()); };
}
std::function<void(const std::string&)> Raw(std::function<Bytes()> make) {
  return [make](const std::string& path) { test_support::WriteBytes(path, make()); };
}

class FrameViewCorpusTest : public ImagingTest, public ::testing::WithParamInterface<CorpusCase> {};

TEST_P(FrameViewCorpusTest, FramesEqualFreeImagesOwnReading) {
  const std::string path = (folder_ / "corpus.gif").string();
  GetParam().Write(path);
  image_.OpenMultiFrameImage(path);
  EXPECT_EQ(image_.FrameCount(), GetParam().Frames);
  ExpectSameFrames(FramesBySource(image_), FramesByFreeImage(path));
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, FrameViewCorpusTest,
    ::testing::Values(CorpusCase{"ManyFrames", Gif(ManyFrames), 48},
                      CorpusCase{"ExtensionsBetweenFrames", Raw(ExtensionsBetweenFrames), 4},
                      CorpusCase{"RepeatedControlExtensions", Raw(RepeatedControlExtensions), 4},
                      CorpusCase{"CommentsAmongExtensions", Raw(CommentsAmongExtensions), 4},
                      CorpusCase{"OddData", Gif(OddData), 4},
                      CorpusCase{"GarbledSecondFrame", Raw(GarbledSecondFrame), 4},
                      CorpusCase{"WithoutTrailer", Raw(WithoutTrailer), 0},
                      CorpusCase{"CutInThirdFrameData", Raw(CutInThirdFrameData), 0},
                      CorpusCase{"HeaderOnly", Raw(HeaderOnly), 0},
                      CorpusCase{"Tiff", [](const std::string& path) { SaveSmallPicture(FIF_TIFF, path); }, 1},
                      CorpusCase{"MultiPageTiff", SaveMultiPageTiff, 3},
                      CorpusCase{"Png", [](const std::string& path) { SaveSmallPicture(FIF_PNG, path); }, 1},
                      CorpusCase{"Text", Raw([] { return Bytes{'G', 'I', 'F', '?', '\n'}; }), 0}),
    [](const ::testing::TestParamInfo<CorpusCase>& info) { return std::string(info.param.Name); });

// Comments never reach the decoder: FreeImage would keep each comment of a frame as
// metadata, a few hundred bytes apiece even when empty.
TEST_F(ImagingTest, CommentsAreLeftOutOfWhatTheDecoderReads) {
  for (const Bytes& bytes : {ExtensionsBetweenFrames(), CommentsAmongExtensions()}) {
    image_.OpenMultiFrameImage(WriteBytes("comments.gif", bytes));
    ASSERT_EQ(image_.FrameCount(), 4);
    for (int i = 0; i < 4; ++i) {
      const TFrameLock lock(image_, i);
      ASSERT_TRUE(lock.Locked());
      EXPECT_EQ(FreeImage_GetMetadataCount(FIMD_COMMENTS, image_.CurrentPage()), 0u) << "frame " << i;
    }
  }
}

}  // namespace
}  // namespace tarnwell::imaging
