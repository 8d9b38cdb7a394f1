// Saving to a file: a failed save keeps an existing file byte for byte, leaves no
// temporary file behind, and reports false.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "pdf/errors.h"
#include "pdf_inspect.h"
#include "temp_folder.h"
#include "test_documents.h"

namespace tarnwell::pdf {
namespace {

// A folder holding an existing file that a save must not destroy.
class FailedSaveKeepsExistingFile : public ::testing::Test {
 protected:
  void SetUp() override {
    old_bytes = "%PDF-1.3\nprevious document, must survive\n";
    test::WriteFile(target(), old_bytes);
  }
  std::string target() const { return dir.File("out.pdf"); }
  void ExpectUntouched() {
    EXPECT_EQ(test_support::ReadFileBytes(target()), old_bytes);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.pdf"});
  }
  test_support::TTempFolder dir;
  std::string old_bytes;
  TBitmap frame = test::NoisyBitmap(64, 64, TPixelFormat::pfDevice);
};

TEST_F(FailedSaveKeepsExistingFile, DocumentWithoutPages) {
  TPdfDocument document(false, 1252, false);
  EXPECT_FALSE(document.WriteToFile(target()));
  ExpectUntouched();
}

TEST_F(FailedSaveKeepsExistingFile, DiskFullHalfWay) {
  // The file-size limit makes every write past 4 KiB fail (EFBIG), as a full disk
  // does; the image data is far larger than that.
  auto document = test::ConverterDocument({&frame});
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = document->WriteToFile(target());
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(saved);
  ExpectUntouched();
}

TEST_F(FailedSaveKeepsExistingFile, TargetIsAFolder) {
  auto document = test::ConverterDocument({&frame});
  EXPECT_FALSE(document->WriteToFile(dir.Path().string() + "/"));
  EXPECT_FALSE(document->WriteToFile(dir.Path().string()));
  ExpectUntouched();
}

TEST_F(FailedSaveKeepsExistingFile, SuccessReplacesItAndKeepsItsMode) {
  ASSERT_EQ(chmod(target().c_str(), 0640), 0);
  auto document = test::ConverterDocument({&frame});
  ASSERT_TRUE(document->WriteToFile(target()));
  const std::string pdf = test_support::ReadFileBytes(target());
  EXPECT_EQ(pdf.substr(0, 9), "%PDF-1.3\n");
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.pdf"});
  struct stat info {};
  ASSERT_EQ(stat(target().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  if (test_support::ToolAvailable("qpdf")) {
    std::string output;
    EXPECT_EQ(test_support::RunCommand("qpdf --check '" + target() + "'", &output), 0) << output;
  }
}

TEST(SaveToFile, SymbolicLinkKeepsPointingAtTheReplacedFile) {
  test_support::TTempFolder dir;
  test::WriteFile(dir.File("real.pdf"), "old");
  ASSERT_EQ(symlink("real.pdf", dir.File("link.pdf").c_str()), 0);
  const TBitmap frame = test::NoisyBitmap(3, 3, TPixelFormat::pf24bit);
  auto document = test::ConverterDocument({&frame});
  ASSERT_TRUE(document->WriteToFile(dir.File("link.pdf")));
  struct stat info {};
  ASSERT_EQ(lstat(dir.File("link.pdf").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(test_support::ReadFileBytes(dir.File("real.pdf")).substr(0, 9), "%PDF-1.3\n");
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"link.pdf", "real.pdf"}));
}

TEST(SaveToFile, NewFileGetsModeFromUmask) {
  test_support::TTempFolder dir;
  const TBitmap frame = test::NoisyBitmap(3, 3, TPixelFormat::pf24bit);
  auto document = test::ConverterDocument({&frame});
  const mode_t old_mask = umask(027);
  const bool saved = document->WriteToFile(dir.File("new.pdf"));
  umask(old_mask);
  ASSERT_TRUE(saved);
  struct stat info {};
  ASSERT_EQ(stat(dir.File("new.pdf").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(SaveToFile, MissingFolderCreatesNothing) {
  test_support::TTempFolder dir;
  const TBitmap frame = test::NoisyBitmap(3, 3, TPixelFormat::pf24bit);
  auto document = test::ConverterDocument({&frame});
  EXPECT_FALSE(document->WriteToFile(dir.File("missing/out.pdf")));
  test::WriteFile(dir.File("plain"), "x");
  EXPECT_FALSE(document->WriteToFile(dir.File("plain/out.pdf")));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"plain"});
}

TEST(SaveToFile, UnwritableFolderFails) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  test_support::TTempFolder dir;
  ASSERT_EQ(chmod(dir.Path().c_str(), 0500), 0);
  const TBitmap frame = test::NoisyBitmap(3, 3, TPixelFormat::pf24bit);
  auto document = test::ConverterDocument({&frame});
  EXPECT_FALSE(document->WriteToFile(dir.File("out.pdf")));
  chmod(dir.Path().c_str(), 0700);
  EXPECT_TRUE(dir.Names().empty());
}

TEST(SaveToStream, FullDeviceThroughStdioFailsTheSave) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  if (full == nullptr) GTEST_SKIP() << "/dev/full is missing";
  std::setvbuf(full, nullptr, _IONBF, 0);
  const TBitmap frame = test::NoisyBitmap(3, 3, TPixelFormat::pf24bit);
  auto document = test::ConverterDocument({&frame});
  TStdioStream stream(full);
  EXPECT_THROW(document->WriteToStream(stream), EStreamError);
  std::fclose(full);
}

}  // namespace
}  // namespace tarnwell::pdf
