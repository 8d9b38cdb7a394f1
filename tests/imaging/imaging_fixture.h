// Shared by the image source's tests: a library lifetime, one TMultiFrameImage, a
// temporary folder removed after each test, and pixel comparison against what the
// GIF writer encoded.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "gif_writer.h"
#include "imaging/image_library.h"
#include "imaging/multi_frame_image.h"

namespace tarnwell::imaging {

// Each test gets its own temporary folder, library and image; files written through Write or
// WriteBytes live only until TearDown.
class ImagingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised test names contain '/', which is replaced so the whole name stays a single
    // folder name.
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    // The process id keeps test processes running at the same time apart; the test name keeps
    // tests apart.
    folder_ = std::filesystem::temp_directory_path() /
              ("tarnwell-imaging-" + std::to_string(::getpid()) + "-" + name);
    // Clears anything left from an earlier run with the same id and name, so each test starts with
    // an empty folder.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    // The image is closed before its folder is removed.
    image_.CloseMultiFrameImage();
    std::filesystem::remove_all(folder_);
  }

  std::string Write(const std::string& name, const test_support::GifImage& gif) {
    const auto path = folder_ / name;
    test_support::WriteGif(path, gif);
    return path.string();
  }
  std::string WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const auto path = folder_ / name;
    test_support::WriteBytes(path, bytes);
    return path.string();
  }

  // Locks frame `index` of the open image and checks that CreateFrameBitmap gives
  // the frame's own size and, pixel for pixel, the colours the writer encoded.
  void ExpectFrameMatches(const test_support::GifImage& gif, int index) {
    SCOPED_TRACE("frame " + std::to_string(index));
    const auto& frame = gif.Frames.at(static_cast<std::size_t>(index));
    // The lock is held to the end of the method; an ASSERT that returns early still unlocks it
    // when the lock is destroyed.
    TFrameLock lock(image_, index);
    ASSERT_TRUE(lock.Locked());
    ASSERT_EQ(image_.FrameWidth(), static_cast<unsigned>(frame.Width));
    ASSERT_EQ(image_.FrameHeight(), static_cast<unsigned>(frame.Height));
    const auto bitmap = image_.CreateFrameBitmap();
    ASSERT_EQ(bitmap->PixelFormat(), pdf::TPixelFormat::pfDevice);
    ASSERT_EQ(bitmap->Width(), frame.Width);
    ASSERT_EQ(bitmap->Height(), frame.Height);
    const auto colors = test_support::FrameColors(gif, static_cast<std::size_t>(index));
    int mismatches = 0;
    for (int y = 0; y < frame.Height; ++y) {
      const std::uint8_t* row = bitmap->ScanLine(y);
      for (int x = 0; x < frame.Width; ++x) {
        // Expected colours are row-major: in a frame 6 wide, pixel (2, 1) is entry 1 * 6 + 2 = 8.
        const auto& want = colors[static_cast<std::size_t>(y * frame.Width + x)];
        // Each pixel takes 4 bytes, blue, green, red, then a byte that must be 0.
        const std::uint8_t* got = row + 4 * x;
        if (got[0] != want.Blue || got[1] != want.Green || got[2] != want.Red || got[3] != 0) {
          if (++mismatches <= 5) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << "): got BGR " << int{got[0]} << "," << int{got[1]}
                          << "," << int{got[2]} << " want " << int{want.Blue} << "," << int{want.Green} << ","
                          << int{want.Red};
          }
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }

  std::filesystem::path folder_;
  // Declared before image_, so the library is built first and destroyed last.
  TImageLibrary library_;
  TMultiFrameImage image_{library_};
};

}  // namespace tarnwell::imaging
