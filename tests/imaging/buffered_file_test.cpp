#include "imaging/buffered_file.h"

#include <FreeImage.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <numeric>

#include "gif_writer.h"

namespace tarnwell::imaging {
namespace {

// Reads and seeks through a file larger than the window and checks every byte
// against the content written.
TEST(BufferedFileTest, ReadsAndSeeksAcrossWindowBoundaries) {
  const auto path = std::filesystem::temp_directory_path() / ("tarnwell-buffered-" + std::to_string(::getpid()));
  std::vector<std::uint8_t> content(TBufferedFile::kWindowSize * 3 + 123);
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>((i * 7919) >> 3);
  test_support::WriteBytes(path, content);
  auto file = TBufferedFile::Open(path.string());
  std::filesystem::remove(path);
  ASSERT_NE(file, nullptr);

  auto expect_read = [&](std::int64_t at, std::size_t size, std::size_t count, std::size_t items) {
    SCOPED_TRACE(at);
    ASSERT_EQ(file->Seek(at, SEEK_SET), 0);
    std::vector<std::uint8_t> got(size * count);
    ASSERT_EQ(file->Read(got.data(), size, count), items);
    const std::size_t left = static_cast<std::size_t>(at) < content.size() ? content.size() - static_cast<std::size_t>(at) : 0;
    const std::size_t bytes = std::min(size * count, left);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(bytes),
                           content.begin() + std::min<std::ptrdiff_t>(at, static_cast<std::ptrdiff_t>(content.size()))));
    EXPECT_EQ(file->Tell(), at + static_cast<std::int64_t>(bytes));
  };
  expect_read(0, 1, 10, 10);
  expect_read(TBufferedFile::kWindowSize - 5, 1, 10, 10);            // straddles two windows
  expect_read(5, 1, TBufferedFile::kWindowSize * 2, TBufferedFile::kWindowSize * 2);  // direct read
  expect_read(static_cast<std::int64_t>(content.size()) - 4, 2, 4, 2);  // short at the end
  expect_read(static_cast<std::int64_t>(content.size()) + 10, 1, 4, 0);  // past the end

  ASSERT_EQ(file->Seek(-3, SEEK_END), 0);
  EXPECT_EQ(file->Tell(), static_cast<std::int64_t>(content.size()) - 3);
  ASSERT_EQ(file->Seek(-2, SEEK_CUR), 0);
  EXPECT_EQ(file->Tell(), static_cast<std::int64_t>(content.size()) - 5);
  EXPECT_NE(file->Seek(-1, SEEK_SET), 0);
  EXPECT_EQ(file->Tell(), static_cast<std::int64_t>(content.size()) - 5);
}

// FreeImage's icon reader uses what it asked for without looking at how much came:
// a short read through the handle zeroes the rest of the buffer, so such a reader
// sees zeros, never what the buffer held before.
TEST(BufferedFileTest, ShortReadThroughTheHandleZeroesTheRest) {
  const auto path = std::filesystem::temp_directory_path() / ("tarnwell-short-read-" + std::to_string(::getpid()));
  test_support::WriteBytes(path, {1, 2, 3, 4, 5});
  auto file = TBufferedFile::Open(path.string());
  std::filesystem::remove(path);
  ASSERT_NE(file, nullptr);
  struct Case {
    long at;
    unsigned size;
    unsigned count;
    unsigned items;
    std::vector<std::uint8_t> want;
  };
  const Case cases[] = {
      {0, 1, 5, 5, {1, 2, 3, 4, 5, 0xAA}},  // a whole read leaves the rest alone
      {2, 1, 6, 3, {3, 4, 5, 0, 0, 0}},     // cut short by the end
      {1, 3, 2, 1, {2, 3, 4, 5, 0, 0}},     // a partial item's bytes stay, as fread leaves them
      {9, 2, 3, 0, {0, 0, 0, 0, 0, 0}},     // past the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    std::vector<std::uint8_t> buffer(6, 0xAA);
    ASSERT_EQ(file->IO()->seek_proc(file->Handle(), c.at, SEEK_SET), 0);
    EXPECT_EQ(file->IO()->read_proc(buffer.data(), c.size, c.count, file->Handle()), c.items);
    EXPECT_EQ(buffer, c.want);
  }
}

TEST(BufferedFileTest, MissingFileAndFolderDoNotOpen) {
  EXPECT_EQ(TBufferedFile::Open("/nonexistent/tarnwell.gif"), nullptr);
  EXPECT_EQ(TBufferedFile::Open(std::filesystem::temp_directory_path().string()), nullptr);
}

}  // namespace
}  // namespace tarnwell::imaging
