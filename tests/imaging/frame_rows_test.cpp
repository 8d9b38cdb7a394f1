// Frames read row by row (TFrameRows): the colours a frame bitmap shows, read as an
// image's samples are made.
#include <FreeImage.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "imaging/frame_copy.h"
#include "imaging/frame_rows.h"
#include "pdf/document.h"
#include "imaging_fixture.h"

namespace tarnwell::imaging {
namespace {

using test_support::GifFrame;
using test_support::GifImage;

// Every row a reader of `rows` reads, as red, green and blue.
std::vector<std::uint8_t> ReadAll(pdf::TPictureRows& rows) {
  const std::unique_ptr<pdf::TRowReader> reader = rows.NewReader(true, true);
  std::vector<std::uint8_t> rgb(3 * static_cast<std::size_t>(rows.Width()) * static_cast<std::size_t>(rows.Height()));
  std::vector<std::uint8_t> mask((static_cast<std::size_t>(rows.Width()) + 7) / 8);
  for (int y = 0; y < rows.Height(); ++y) {
    reader->ReadRow(rgb.data() + 3 * static_cast<std::size_t>(rows.Width()) * static_cast<std::size_t>(y),
                    mask.data());
    for (const std::uint8_t bits : mask) EXPECT_EQ(bits, 0) << "a frame as stored hides no pixel";
  }
  return rgb;
}

// The same for the frame bitmap.
std::vector<std::uint8_t> BitmapRgb(const pdf::TBitmap& bitmap) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const pdf::TPaletteEntry color = bitmap.PixelColor(x, y);
      rgb.insert(rgb.end(), {color.Red, color.Green, color.Blue});
    }
  }
  return rgb;
}

// Frames of 2, 4, 16 and 256 colours, one interlaced, and indices past a table.
GifImage Frames() {
  GifImage image;
  image.ScreenWidth = 21;
  image.ScreenHeight = 11;
  image.GlobalPalette = test_support::DistinctPalette(16, 3);
  for (const int colors : {2, 4, 16, 256}) {
    GifFrame frame;
    frame.Width = 21 - colors % 5;
    frame.Height = 11 - colors % 3;
    frame.Indices = test_support::PatternIndices(frame.Width, frame.Height, colors, static_cast<unsigned>(colors));
    frame.LocalPalette = test_support::DistinctPalette(colors, static_cast<unsigned>(colors));
    frame.Interlaced = colors == 16;
    image.Frames.push_back(frame);
  }
  GifFrame beyond;
  beyond.Width = 9;
  beyond.Height = 4;
  beyond.CodeSize = 8;
  beyond.Indices = test_support::PatternIndices(9, 4, 256, 5);
  image.Frames.push_back(beyond);
  return image;
}

// Row by row, a frame shows exactly the colours its frame bitmap shows, however
// its indices are decoded; a GIF's and another type's (a 24-bit TIFF).
TEST_F(ImagingTest, FrameRowsShowTheFrameBitmapsColours) {
  const std::string gif = Write("frames.gif", Frames());
  const std::string tiff = (folder_ / "picture.tif").string();
  {
    FIBITMAP* picture = FreeImage_Allocate(13, 6, 24);
    for (unsigned y = 0; y < 6; ++y) {
      for (unsigned x = 0; x < 13; ++x) {
        RGBQUAD color{static_cast<BYTE>(x * 19), static_cast<BYTE>(y * 40), static_cast<BYTE>(x * y), 0};
        FreeImage_SetPixelColor(picture, x, y, &color);
      }
    }
    ASSERT_TRUE(FreeImage_Save(FIF_TIFF, picture, tiff.c_str(), 0));
    FreeImage_Unload(picture);
  }
  for (const auto& [path, indices] : {std::pair{gif, TGifIndices::TableDepth}, std::pair{gif, TGifIndices::Whole},
                                      std::pair{tiff, TGifIndices::TableDepth}}) {
    image_.OpenMultiFrameImage(path, TDamagedGif::NoFrames, indices);
    ASSERT_GT(image_.FrameCount(), 0);
    for (int index = 0; index < image_.FrameCount(); ++index) {
      SCOPED_TRACE(path + ", frame " + std::to_string(index));
      const TFrameLock lock(image_, index);
      ASSERT_TRUE(lock.Locked());
      TFrameRows rows(image_, nullptr);
      EXPECT_EQ(rows.Width(), static_cast<std::int32_t>(image_.FrameWidth()));
      EXPECT_EQ(rows.Height(), static_cast<std::int32_t>(image_.FrameHeight()));
      EXPECT_FALSE(rows.Lasting());
      EXPECT_FALSE(rows.HasMask());
      EXPECT_EQ(ReadAll(rows), BitmapRgb(*image_.CreateFrameBitmap()));
    }
  }
}

// The file made of a frame's rows is the file made of its frame bitmap, as RGB and
// with the palette kept, byte for byte (the dates aside), whichever form the
// palette rule keeps.
TEST_F(ImagingTest, FrameRowsMakeTheImageTheFrameBitmapMakes) {
  image_.OpenMultiFrameImage(Write("frames.gif", Frames()));
  const auto file = [](const std::function<std::string(pdf::TPdfDocument&)>& makeImage) {
    pdf::TPdfDocument document(false, 1252, false);
    document.AddPage();
    document.Canvas()->DrawXObject(0, 0, 1, 1, makeImage(document));
    pdf::THeapMemoryStream stream;
    document.WriteToStream(stream);
    const std::string bytes(reinterpret_cast<const char*>(stream.Memory()), stream.Size());
    return std::regex_replace(bytes, std::regex(R"(\(D:\d{14}\))"), "(D:00000000000000)");
  };
  for (int index = 0; index < image_.FrameCount(); ++index) {
    for (const bool keepPalette : {false, true}) {
      SCOPED_TRACE("frame " + std::to_string(index) + (keepPalette ? ", palette kept" : ""));
      const TFrameLock lock(image_, index);
      ASSERT_TRUE(lock.Locked());
      const std::string fromBitmap = file([&](pdf::TPdfDocument& document) {
        return document.ImageForBitmap(image_.CreateFrameBitmap(keepPalette), nullptr, keepPalette);
      });
      const std::string fromRows = file([&](pdf::TPdfDocument& document) {
        TFrameRows rows(image_, nullptr);
        return document.ImageForRows(rows, keepPalette);
      });
      EXPECT_TRUE(fromRows == fromBitmap) << fromRows.size() << " bytes against " << fromBitmap.size();
      // Both roads try a small picture both ways and keep the smaller: the frame of
      // 144 pixels in up to 256 colours stays RGB, its colour table outweighing the
      // shorter samples; the others come out indexed.
      const bool indexed = keepPalette && index != 3;
      EXPECT_NE(fromRows.find(indexed ? "/Indexed" : "/DeviceRGB"), std::string::npos);
    }
  }
}

// A reader calls its checkpoint as it goes; what the checkpoint throws ends the
// reading there.
TEST_F(ImagingTest, FrameRowsStopWhereTheirCheckpointThrows) {
  GifImage tall;
  tall.ScreenWidth = 1000;
  tall.ScreenHeight = 2000;
  tall.GlobalPalette = test_support::DistinctPalette(4, 1);
  GifFrame frame;
  frame.Width = 1000;
  frame.Height = 2000;
  frame.Indices = test_support::PatternIndices(1000, 2000, 4, 1);
  tall.Frames = {frame};
  image_.OpenMultiFrameImage(Write("tall.gif", tall));
  const TFrameLock lock(image_, 0);
  ASSERT_TRUE(lock.Locked());
  int checkpoints = 0;
  TFrameRows rows(image_, [&checkpoints] {
    if (++checkpoints == 2) throw std::runtime_error("stop");
  });
  const std::unique_ptr<pdf::TRowReader> reader = rows.NewReader(true, false);
  std::vector<std::uint8_t> row(3000);
  int read = 0;
  EXPECT_THROW(
      for (; read < 2000; ++read) reader->ReadRow(row.data(), nullptr), std::runtime_error);
  // A megabyte or so of samples between checkpoints: about 350 rows of 3000 bytes.
  EXPECT_GT(read, 300);
  EXPECT_LT(read, 2000);
}

// A copy of a frame tells whether a later frame shows exactly its colours, whatever
// their indices, palettes and bits a pixel.
TEST_F(ImagingTest, FrameCopySeesColoursNotIndices) {
  const std::vector<test_support::GifColor> colors = test_support::DistinctPalette(4, 9);
  GifImage image;
  image.ScreenWidth = 12;
  image.ScreenHeight = 5;
  // 256 entries: the frames under it are decoded with 8 bits a pixel.
  image.GlobalPalette = test_support::DistinctPalette(256, 2);
  std::copy(colors.begin(), colors.end(), image.GlobalPalette.begin());
  image.GlobalPalette[200] = colors[1];
  GifFrame first;
  first.Width = 12;
  first.Height = 5;
  first.Indices = test_support::PatternIndices(12, 5, 4, 7);
  // The same colours through index 200, which shows what index 1 shows.
  GifFrame otherIndex = first;
  for (std::uint8_t& index : otherIndex.Indices) index = index == 1 ? 200 : index;
  // The same colours under a table of 4 entries of its own, in another order
  // (2 bits a pixel in the file, decoded with 4 or 8).
  GifFrame ownTable = first;
  ownTable.LocalPalette = {colors[3], colors[2], colors[1], colors[0]};
  for (std::uint8_t& index : ownTable.Indices) index = static_cast<std::uint8_t>(3 - index);
  GifFrame onePixel = first;
  onePixel.Indices[37] = static_cast<std::uint8_t>((onePixel.Indices[37] + 1) % 4);
  GifFrame narrower = first;
  narrower.Width = 11;
  narrower.Indices.resize(55);
  image.Frames = {first, otherIndex, ownTable, onePixel, narrower};
  image_.OpenMultiFrameImage(Write("repeats.gif", image));
  ASSERT_EQ(image_.FrameCount(), 5);

  std::unique_ptr<TFrameCopy> copy;
  {
    const TFrameLock lock(image_, 0);
    ASSERT_TRUE(lock.Locked());
    copy = std::make_unique<TFrameCopy>(image_);
  }
  const bool same[] = {true, true, true, false, false};
  for (int index = 0; index < 5; ++index) {
    SCOPED_TRACE("frame " + std::to_string(index + 1));
    const TFrameLock lock(image_, index);
    ASSERT_TRUE(lock.Locked());
    EXPECT_EQ(copy->SameColours(image_), same[index]);
  }
}

}  // namespace
}  // namespace tarnwell::imaging
