// OpenWithShell against a stand-in xdg-open on PATH that records what it was given.
#include "platform/shell_open.h"

#include "wait_until.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tarnwell::platform {
namespace {

namespace fs = std::filesystem;

class OpenWithShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tarnwell-open-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    record_ = folder_ / "record";
    const fs::path script = folder_ / "xdg-open";
    // Writes its arguments, one per line, then renames the file into place so the
    // test never reads a half-written record.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record_.string()
                          << ".tmp' && mv '" << record_.string() << ".tmp' '"
                          << record_.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    const char* path = ::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
    ::setenv("PATH", (folder_.string() + ":" + savedPath_).c_str(), 1);
  }

  void TearDown() override {
    ::setenv("PATH", savedPath_.c_str(), 1);
    fs::remove_all(folder_);
  }

  // The stand-in's record, once it is there.
  std::string Record() const {
    EXPECT_TRUE(tarnwell::test_support::WaitUntil([this] { return fs::exists(record_); }));
    std::ifstream in(record_);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path folder_;
  fs::path record_;
  std::string savedPath_;
};

TEST_F(OpenWithShellTest, PassesTheTargetAsOneUntouchedArgument) {
  const std::string marker = (folder_ / "x").string();
  const std::string target = "/tmp/a b/$(touch " + marker + "); 'quoted' `touch " + marker +
                             "`.pdf";
  OpenWithShell(target);
  EXPECT_EQ(Record(), "1\n" + target + "\n");
  EXPECT_FALSE(fs::exists(marker));
}

// Without xdg-open the call is silent: nothing on the terminal (a shell would say
// "xdg-open: not found"), and nothing is kept that stops a later call from working.
TEST_F(OpenWithShellTest, WithoutXdgOpenNothingHappens) {
  const fs::path output = folder_ / "output";
  std::fflush(nullptr);  // what the test program printed so far stays on the terminal
  const int saved[] = {::dup(STDOUT_FILENO), ::dup(STDERR_FILENO)};
  const int file = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  ::dup2(file, STDOUT_FILENO);
  ::dup2(file, STDERR_FILENO);
  ::setenv("PATH", folder_.string().append("/none").c_str(), 1);
  OpenWithShell("http://www.example.com");
  ::dup2(saved[0], STDOUT_FILENO);
  ::dup2(saved[1], STDERR_FILENO);
  for (const int fd : {saved[0], saved[1], file}) ::close(fd);
  EXPECT_EQ(fs::file_size(output), 0u);

  ::setenv("PATH", (folder_.string() + ":" + savedPath_).c_str(), 1);
  OpenWithShell("http://www.example.com");
  EXPECT_EQ(Record(), "1\nhttp://www.example.com\n");
}

}  // namespace
}  // namespace tarnwell::platform
