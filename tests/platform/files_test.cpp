// The file layer over a real folder: what a path names, sizes, folder listings,
// positioned reads, and the terminal on standard error.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/terminal.h"
#include "temp_folder.h"

namespace tarnwell::platform {
namespace {

// Binary mode and truncation make the file hold exactly these bytes, which also lets the read test
// replace file.gif while a handle to it is open.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A folder holding one of each kind of entry the layer tells apart.
class FilesTest : public ::testing::Test {
 protected:
  // The links get relative targets, which resolve against the folder holding the link; dangling
  // points at a name that is never created. mkfifo is asserted so no test runs without its pipe.
  void SetUp() override {
    WriteFile(dir_.File("file.gif"), "0123456789");
    WriteFile(dir_.File(".hidden.gif"), "");
    std::filesystem::create_directory(dir_.File("folder"));
    std::filesystem::create_symlink("file.gif", dir_.File("to-file"));
    std::filesystem::create_symlink("folder", dir_.File("to-folder"));
    std::filesystem::create_symlink("nothing", dir_.File("dangling"));
    ASSERT_EQ(::mkfifo(dir_.File("pipe").c_str(), 0600), 0);
  }
  test_support::TTempFolder dir_;
};

// A link reports its target's kind, and a dangling link counts as Missing like an absent name. A
// FIFO is Other, and a path through a regular file, "file.gif/x", is Missing rather than an error.
TEST_F(FilesTest, KindOfFollowsLinks) {
  const struct {
    const char* name;
    TFileKind kind;
  } cases[] = {
      {"file.gif", TFileKind::RegularFile}, {"folder", TFileKind::Folder},   {"to-file", TFileKind::RegularFile},
      {"to-folder", TFileKind::Folder},     {"dangling", TFileKind::Missing}, {"missing", TFileKind::Missing},
      {"pipe", TFileKind::Other},           {"file.gif/x", TFileKind::Missing},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KindOf(dir_.File(c.name)), c.kind) << c.name;
  }
}

TEST_F(FilesTest, SizeOfNeedsNoRightToTheFile) {
  // All permissions are removed first, so a size of 10 proves SizeOf reads only metadata and never
  // opens the file. A link gives its target's size; missing and dangling paths give nullopt.
  ASSERT_EQ(::chmod(dir_.File("file.gif").c_str(), 0), 0);
  EXPECT_EQ(SizeOf(dir_.File("file.gif")), 10);
  EXPECT_EQ(SizeOf(dir_.File("to-file")), 10);
  EXPECT_EQ(SizeOf(dir_.File(".hidden.gif")), 0);
  EXPECT_EQ(SizeOf(dir_.File("missing")), std::nullopt);
  EXPECT_EQ(SizeOf(dir_.File("dangling")), std::nullopt);
}

// The result is sorted because the listing order is not fixed. Dangling links and pipes are
// listed; only "." and ".." are left out.
TEST_F(FilesTest, ListFolderGivesEveryNameButTheDotEntries) {
  std::optional<std::vector<std::string>> names = ListFolder(dir_.Path().string());
  ASSERT_TRUE(names.has_value());
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{".hidden.gif", "dangling", "file.gif", "folder", "pipe", "to-file",
                                              "to-folder"}));
  // An empty folder gives an empty list, not nullopt. A link to a folder is listed as that folder.
  // A missing path or a regular file gives nullopt.
  EXPECT_EQ(ListFolder(dir_.File("folder")), std::vector<std::string>{});
  EXPECT_EQ(ListFolder(dir_.File("to-folder")), std::vector<std::string>{});
  EXPECT_EQ(ListFolder(dir_.File("missing")), std::nullopt);
  EXPECT_EQ(ListFolder(dir_.File("file.gif")), std::nullopt);
}

TEST_F(FilesTest, ReadOnlyFileOpensRegularFilesOnly) {
  // A pipe without a writer would make a plain open wait for one.
  for (const char* name : {"folder", "missing", "dangling", "pipe"}) {
    EXPECT_EQ(TReadOnlyFile::Open(dir_.File(name)), nullptr) << name;
  }
  // A link to a regular file opens like the file itself.
  ASSERT_NE(TReadOnlyFile::Open(dir_.File("to-file")), nullptr);
}

// ReadAt takes the buffer, a count and an offset and returns how many bytes it read. Reading 3 at
// offset 4 gives "456". Reading 8 at offset 6 gives only 4, "6789", because the file ends at 10.
// Offsets 10, 1000 and -1 give 0.
TEST_F(FilesTest, ReadAtReadsWhereItIsToldAndStopsAtTheEnd) {
  const auto file = TReadOnlyFile::Open(dir_.File("file.gif"));
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->Size(), 10);
  std::string buffer(8, '.');
  EXPECT_EQ(file->ReadAt(buffer.data(), 3, 4), 3U);
  EXPECT_EQ(buffer, "456.....");
  EXPECT_EQ(file->ReadAt(buffer.data(), 8, 6), 4U);
  EXPECT_EQ(buffer.substr(0, 4), "6789");
  EXPECT_EQ(file->ReadAt(buffer.data(), 8, 10), 0U);
  EXPECT_EQ(file->ReadAt(buffer.data(), 8, 1000), 0U);
  EXPECT_EQ(file->ReadAt(buffer.data(), 8, -1), 0U);
  // The size is the one at the open; reads see what the file holds now.
  WriteFile(dir_.File("file.gif"), "abcdefghijklmnop");
  EXPECT_EQ(file->Size(), 10);
  // Size still says 10, yet 2 bytes at offset 12 are read from the new content, so ReadAt is not
  // limited by the size taken at open.
  EXPECT_EQ(file->ReadAt(buffer.data(), 2, 12), 2U);
  EXPECT_EQ(buffer.substr(0, 2), "mn");
}

// Points standard error at `descriptor` for the object's lifetime.
class TStandardErrorRedirect {
 public:
  // The original stderr is duplicated before dup2 replaces it; the destructor puts it back and
  // closes the copy, so stderr is restored even when an expectation fails.
  explicit TStandardErrorRedirect(int descriptor) : saved_(::dup(STDERR_FILENO)) {
    ::dup2(descriptor, STDERR_FILENO);
  }
  ~TStandardErrorRedirect() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }

 private:
  const int saved_;
};

TEST(Terminal, AFileIsNoTerminal) {
  test_support::TTempFolder dir;
  const int file = ::open(dir.File("log").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(file, 0);
  {
    const TStandardErrorRedirect redirect(file);
    EXPECT_FALSE(StandardErrorIsTerminal());
    EXPECT_EQ(StandardErrorColumns(), std::nullopt);
  }
  ::close(file);
}

// grantpt and unlockpt must succeed before the terminal side can be opened. O_NOCTTY keeps it from
// becoming the test's controlling terminal. The width is set with TIOCSWINSZ before each redirect,
// and the redirect ends with each pass, so 123 comes back as 123 and 0 as nullopt.
TEST(Terminal, APseudoTerminalTellsItsWidth) {
  const int controller = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(controller, 0);
  ASSERT_EQ(::grantpt(controller), 0);
  ASSERT_EQ(::unlockpt(controller), 0);
  const int terminal = ::open(::ptsname(controller), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  for (const unsigned short columns : {123, 0}) {
    winsize size{};
    size.ws_row = 40;
    size.ws_col = columns;
    ASSERT_EQ(::ioctl(terminal, TIOCSWINSZ, &size), 0);
    const TStandardErrorRedirect redirect(terminal);
    EXPECT_TRUE(StandardErrorIsTerminal());
    // A terminal that reports no width says nothing.
    EXPECT_EQ(StandardErrorColumns(), columns == 0 ? std::nullopt : std::optional<std::size_t>(columns));
  }
  ::close(terminal);
  ::close(controller);
}

}  // namespace
}  // namespace tarnwell::platform
