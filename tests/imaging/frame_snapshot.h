// Everything a locked frame offers, taken from its FreeImage bitmap, so that two
// ways of reading the same file can be compared: size, depth, the DIB header, the
// palette, the transparency table and every row's pixel bytes.
#pragma once

#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "imaging/multi_frame_image.h"

namespace tarnwell::imaging {

struct TFrameSnapshot {
  bool Locked = false;
  unsigned Width = 0;
  unsigned Height = 0;
  unsigned Bpp = 0;
  std::vector<std::uint8_t> InfoHeader;
  std::vector<std::uint8_t> Palette;
  bool Transparent = false;
  std::vector<std::uint8_t> Transparency;
  std::vector<std::uint8_t> Rows;  // each row's pixel bytes, bottom row first, no padding
};

inline TFrameSnapshot Snapshot(FIBITMAP* page) {
  TFrameSnapshot s;
  if (!page) return s;
  s.Locked = true;
  s.Width = FreeImage_GetWidth(page);
  s.Height = FreeImage_GetHeight(page);
  s.Bpp = FreeImage_GetBPP(page);
  const auto* header = reinterpret_cast<const std::uint8_t*>(FreeImage_GetInfoHeader(page));
  s.InfoHeader.assign(header, header + sizeof(BITMAPINFOHEADER));
  if (const RGBQUAD* palette = FreeImage_GetPalette(page)) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(palette);
    s.Palette.assign(bytes, bytes + sizeof(RGBQUAD) * FreeImage_GetColorsUsed(page));
  }
  s.Transparent = FreeImage_IsTransparent(page);
  const BYTE* table = FreeImage_GetTransparencyTable(page);
  s.Transparency.assign(table, table + FreeImage_GetTransparencyCount(page));
  if (FreeImage_HasPixels(page)) {
    const unsigned line = FreeImage_GetLine(page);
    for (unsigned y = 0; y < s.Height; ++y) {
      const BYTE* row = FreeImage_GetScanLine(page, static_cast<int>(y));
      s.Rows.insert(s.Rows.end(), row, row + line);
    }
  }
  return s;
}

// The frames as FreeImage's own multi-page interface gives them when it opens the
// file by its path: open, then lock and unlock each page in turn.
inline std::vector<TFrameSnapshot> FramesByFreeImage(const std::string& path) {
  std::vector<TFrameSnapshot> frames;
  const FREE_IMAGE_FORMAT type = FreeImage_GetFileType(path.c_str(), 0);
  if (type == FIF_UNKNOWN) return frames;
  FIMULTIBITMAP* image = FreeImage_OpenMultiBitmap(type, path.c_str(), FALSE, TRUE, TRUE, 0);
  if (!image) return frames;
  for (int i = 0; i < FreeImage_GetPageCount(image); ++i) {
    FIBITMAP* page = FreeImage_LockPage(image, i);
    frames.push_back(Snapshot(page));
    if (page) FreeImage_UnlockPage(image, page, FALSE);
  }
  FreeImage_CloseMultiBitmap(image, 0);
  return frames;
}

// The frames of the file open in `image`, each locked in turn.
inline std::vector<TFrameSnapshot> FramesBySource(TMultiFrameImage& image) {
  std::vector<TFrameSnapshot> frames;
  for (int i = 0; i < image.FrameCount(); ++i) {
    const TFrameLock lock(image, i);
    frames.push_back(Snapshot(image.CurrentPage()));
  }
  return frames;
}

// Reports the first property in which each frame differs.
inline void ExpectSameFrames(const std::vector<TFrameSnapshot>& got, const std::vector<TFrameSnapshot>& want) {
  ASSERT_EQ(got.size(), want.size()) << "frame count";
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const TFrameSnapshot& a = got[i];
    const TFrameSnapshot& b = want[i];
    EXPECT_EQ(a.Locked, b.Locked);
    EXPECT_EQ(a.Width, b.Width);
    EXPECT_EQ(a.Height, b.Height);
    EXPECT_EQ(a.Bpp, b.Bpp);
    EXPECT_TRUE(a.InfoHeader == b.InfoHeader) << "DIB header";
    EXPECT_TRUE(a.Palette == b.Palette) << "palette";
    EXPECT_EQ(a.Transparent, b.Transparent);
    EXPECT_TRUE(a.Transparency == b.Transparency) << "transparency table";
    EXPECT_TRUE(a.Rows == b.Rows) << "pixels";
  }
}

}  // namespace tarnwell::imaging
