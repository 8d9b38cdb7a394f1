/*
 * Points XDG_DATA_HOME and XDG_DATA_DIRS at folders under a temporary root, then checks the folder
 * list DataFolders builds from them and the defaults it uses when they are unset. FindDataFile is
 * checked by putting the same relative file into the folders from last to first, so each new copy
 * must win over the earlier ones. ReadWholeFile is checked on a found file and a missing one.
 * TearDown unsets both variables so no test sees another test's values.
 */
#include "platform/data_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace tarnwell::platform {
namespace {

namespace fs = std::filesystem;

// Sets the two variables for the test's lifetime (an empty value unsets one).
class DataFolderSearch : public ::testing::Test {
 protected:
  void Set(const std::string& home, const std::string& dirs) {
    if (home.empty()) ::unsetenv("XDG_DATA_HOME"); else ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    if (dirs.empty()) ::unsetenv("XDG_DATA_DIRS"); else ::setenv("XDG_DATA_DIRS", dirs.c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_DIRS");
  }
  // Creates the fonts folder before writing, then returns the path as a string so it can be
  // compared directly with what FindDataFile returns.
  std::string Put(const std::string& folder, const std::string& content) {
    const fs::path path = fs::path(root.File(folder)) / "fonts" / "a.ttf";
    fs::create_directories(path.parent_path());
    std::ofstream(path) << content;
    return path.string();
  }
  test_support::TTempFolder root;
};

TEST_F(DataFolderSearch, TheUsersFolderComesFirstThenEachSystemFolderInOrder) {
  const std::string home = root.File("home");
  const std::string one = root.File("one");
  const std::string two = root.File("two");
  // The system list holds a relative entry and an empty entry between one and two; the expected
  // list drops both, so only non-empty absolute entries count.
  Set(home, "relative/folder:" + one + "::" + two);
  EXPECT_EQ(DataFolders(), (std::vector<std::string>{home, one, two}));
  EXPECT_FALSE(FindDataFile("fonts/a.ttf").has_value());

  const std::string inTwo = Put("two", "two");
  EXPECT_EQ(FindDataFile("fonts/a.ttf"), inTwo);
  const std::string inOne = Put("one", "one");
  EXPECT_EQ(FindDataFile("fonts/a.ttf"), inOne);
  const std::string inHome = Put("home", "home");
  EXPECT_EQ(FindDataFile("fonts/a.ttf"), inHome);
  const std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(inHome);
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "home");
  EXPECT_FALSE(ReadWholeFile(root.File("none")).has_value());
  // A folder of that name is no file.
  EXPECT_FALSE(FindDataFile("fonts").has_value());
}

// Both variables unset: the list is the user's folder under HOME followed by the two fixed system
// folders.
TEST_F(DataFolderSearch, WithoutTheVariablesTheDefaultsServe) {
  Set("", "");
  const char* const home = std::getenv("HOME");
  std::vector<std::string> expected;
  // The user's folder is expected only when HOME is set and absolute, so the expectation also
  // holds where HOME is unset or relative.
  if (home != nullptr && home[0] == '/') expected.push_back(std::string(home) + "/.local/share");
  expected.push_back("/usr/local/share");
  expected.push_back("/usr/share");
  EXPECT_EQ(DataFolders(), expected);
}

}  // namespace
}  // namespace tarnwell::platform
