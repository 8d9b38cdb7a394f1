/*
 * Tests how the user's list of files and folders becomes the GIF paths to convert. HasGifExtension
 * judges a path by its last extension in any case, and JoinFolderAndName builds paths under a
 * folder. FindGifFilesInFolder lists one folder's own visible GIF files and links to files, in
 * natural order. GatherImagePaths walks the inputs in their order and expands each folder with
 * that search. It keeps names ending in .gif even when they are hidden or absent, and reports
 * other names as skipped and GIF-less folders as empty.
 */
#include "jobs/image_gathering.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "gif_fixtures.h"
#include "temp_folder.h"

namespace tarnwell::jobs {
namespace {

namespace fs = std::filesystem;
using test_support::TTempFolder;

// One path, and whether its name alone should make it count as a GIF.
struct ExtensionCase {
  const char* Path;
  bool IsGif;
};

class HasGifExtensionTest : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(HasGifExtensionTest, LooksAtTheLastExtensionOfTheName) {
  EXPECT_EQ(HasGifExtension(GetParam().Path), GetParam().IsGif) << GetParam().Path;
}

// Only the text after the last dot of the final path element counts, compared without case. So
// "a.gif.png" and "a.gifx" fail, "/x.gif/name" fails because its dot is in a folder, "/x/gif" has
// no dot at all, and a hidden name ending in .gif passes.
INSTANTIATE_TEST_SUITE_P(
    Names, HasGifExtensionTest,
    ::testing::Values(ExtensionCase{"a.gif", true}, ExtensionCase{"/x/A.GIF", true},
                      ExtensionCase{"/x/b.Gif", true}, ExtensionCase{"/x/.hidden.gif", true},
                      ExtensionCase{"/x/a.gif.png", false}, ExtensionCase{"/x/a.gifx", false},
                      ExtensionCase{"/x/gif", false}, ExtensionCase{"/x.gif/name", false},
                      ExtensionCase{"/x/a.jpg", false}, ExtensionCase{"", false}));

TEST(JoinFolderAndNameTest, PutsExactlyOneSlashBetween) {
  EXPECT_EQ(JoinFolderAndName("/data/pics", "a.gif"), "/data/pics/a.gif");
  // A folder that already ends in a slash, the root "/" included, gets no second one.
  EXPECT_EQ(JoinFolderAndName("/data/pics/", "a.gif"), "/data/pics/a.gif");
  EXPECT_EQ(JoinFolderAndName("/", "a.gif"), "/a.gif");
}

// A folder holding every kind of entry the search must tell apart.
class FolderWithMixedEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"b.gif", "A.GIF", "c.Gif", ".hidden.gif", "notes.txt", "x.gif.bak"}) {
      std::ofstream(folder.Path() / name) << "x";
    }
    fs::create_directory(folder.Path() / "dir.gif");
    fs::create_directory(folder.Path() / "sub");
    std::ofstream(folder.Path() / "sub" / "deep.gif") << "x";
    // If the FIFO cannot be made, the test stops here rather than running without the entry it is
    // meant to skip.
    ASSERT_EQ(::mkfifo(folder.File("pipe.gif").c_str(), 0600), 0);
    fs::create_symlink(folder.Path() / "b.gif", folder.Path() / "link.gif");
    fs::create_symlink(folder.Path() / "sub", folder.Path() / "dirlink.gif");
  }

  TTempFolder folder;
};

TEST_F(FolderWithMixedEntries, FindsOnlyItsOwnVisibleGifFilesSortedByName) {
  const std::string base = folder.Path().string();
  // Left out are the hidden file, x.gif.bak, the folder dir.gif, the FIFO, the link to a folder
  // and the file one level down. A.GIF comes before b.gif because case is ignored.
  EXPECT_EQ(FindGifFilesInFolder(base),
            (std::vector<std::string>{base + "/A.GIF", base + "/b.gif", base + "/c.Gif",
                                      base + "/link.gif"}));
  // A folder given with its trailing slash gets no second one.
  EXPECT_EQ(FindGifFilesInFolder(base + "/").front(), base + "/A.GIF");
}

TEST_F(FolderWithMixedEntries, GatheringKeepsTheInputOrderAndSkipsOthers) {
  const std::string base = folder.Path().string();
  const TGatheredPaths gathered = GatherImagePaths(
      {folder.File(".hidden.gif"), base + "/sub", folder.File("notes.txt"), base,
       folder.File("missing.GIF")});
  // Names given directly are kept even when hidden or absent. The folder given whole is expanded
  // in place to its sorted list, and sub's file appears only because sub was named.
  EXPECT_EQ(gathered.Files,
            (std::vector<std::string>{base + "/.hidden.gif", base + "/sub/deep.gif",
                                      base + "/A.GIF", base + "/b.gif", base + "/c.Gif",
                                      base + "/link.gif", base + "/missing.GIF"}));
  EXPECT_EQ(gathered.Skipped, std::vector<std::string>{folder.File("notes.txt")});
  EXPECT_TRUE(gathered.EmptyFolders.empty());
}

// Numbers compare by value and letters without case, so Img1 < img2 < IMG3 < img10.
TEST(FindGifFilesInFolderTest, SortsNamesInNaturalOrder) {
  TTempFolder folder;
  for (const char* name : {"img10.gif", "img2.gif", "Img1.gif", "img12.gif", "IMG3.gif", "img11.gif"}) {
    std::ofstream(folder.Path() / name) << "x";
  }
  const std::string base = folder.Path().string();
  EXPECT_EQ(FindGifFilesInFolder(base),
            (std::vector<std::string>{base + "/Img1.gif", base + "/img2.gif", base + "/IMG3.gif",
                                      base + "/img10.gif", base + "/img11.gif",
                                      base + "/img12.gif"}));
}

TEST(GatherImagePathsTest, ReportsAFolderWithoutGifFiles) {
  TTempFolder folder;
  std::ofstream(folder.Path() / "a.png") << "x";
  const TGatheredPaths gathered = GatherImagePaths({folder.Path().string()});
  EXPECT_TRUE(gathered.Files.empty());
  EXPECT_EQ(gathered.EmptyFolders, std::vector<std::string>{folder.Path().string()});
}

}  // namespace
}  // namespace tarnwell::jobs
