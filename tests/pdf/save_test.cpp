// Saving to a file: a failed save keeps an existing file byte for byte, leaves no
// temporary file behind, and says which step failed with the errno of its call.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pdf/errors.h"
#include "pdf/file_save.h"
#include "pdf_inspect.h"
#include "temp_folder.h"
#include "test_documents.h"

namespace tarnwell::pdf {
namespace {

// The error SaveToFile throws; fails the test when it succeeds.
TSaveError SaveError(TPdfDocument& document, const std::string& path, ISaveMonitor* monitor = nullptr) {
  try {
    document.SaveToFile(path, monitor);
  } catch (const ESaveError& e) {
    EXPECT_EQ(std::string(e.what()), e.Error().Message());
    return e.Error();
  }
  ADD_FAILURE() << "the save of " << path << " succeeded";
  return {};
}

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
  const TSaveError error = SaveError(document, target());
  EXPECT_EQ(error.Step, TSaveStep::Prepare);
  EXPECT_EQ(error.Errno, 0);
  EXPECT_EQ(error.Message(), "cannot write " + target() + ": the document has no page");
  ExpectUntouched();
}

TEST_F(FailedSaveKeepsExistingFile, DiskFullHalfWay) {
  // The file-size limit makes every write past 4 KiB fail (EFBIG), as a full disk
  // does (ENOSPC); the image data is far larger than that.
  auto document = test::ConverterDocument({&frame});
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const TSaveError error = SaveError(*document, target());
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(error.Step, TSaveStep::Write);
  EXPECT_EQ(error.Errno, EFBIG);
  EXPECT_EQ(error.Path, target());
  EXPECT_EQ(error.Message(), "cannot write " + target() + ": " + std::strerror(EFBIG));
  ExpectUntouched();
}

TEST_F(FailedSaveKeepsExistingFile, TargetIsAFolder) {
  auto document = test::ConverterDocument({&frame});
  for (const std::string& path : {dir.Path().string() + "/", dir.Path().string()}) {
    const TSaveError error = SaveError(*document, path);
    EXPECT_EQ(error.Step, TSaveStep::Prepare) << path;
    EXPECT_EQ(error.Errno, EISDIR) << path;
  }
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
  ASSERT_TRUE(test_support::ToolAvailable("qpdf")) << "qpdf is missing (scripts/deps.sh installs it)";
  std::string output;
  EXPECT_EQ(test_support::RunCommand("qpdf --check '" + target() + "'", &output), 0) << output;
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
  const TSaveError missing = SaveError(*document, dir.File("missing/out.pdf"));
  EXPECT_EQ(missing.Step, TSaveStep::Create);
  EXPECT_EQ(missing.Errno, ENOENT);
  EXPECT_EQ(missing.Message(), "cannot create a file in folder " + dir.File("missing") + ": " + std::strerror(ENOENT));
  test::WriteFile(dir.File("plain"), "x");
  const TSaveError plain = SaveError(*document, dir.File("plain/out.pdf"));
  EXPECT_EQ(plain.Errno, ENOTDIR);
  EXPECT_EQ(plain.Path, dir.File("plain"));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"plain"});
}

// A name at the file system's limit (255 bytes) is a valid target; the temporary
// file beside it must not need a longer one.
TEST(SaveToFile, TargetNameAtTheLengthLimit) {
  test_support::TTempFolder dir;
  const TBitmap frame = test::NoisyBitmap(3, 3, TPixelFormat::pf24bit);
  for (const std::size_t length : {254u, 255u}) {
    const std::string name = std::string(length - 4, 'n') + ".pdf";
    auto document = test::ConverterDocument({&frame});
    ASSERT_TRUE(document->WriteToFile(dir.File(name))) << length;
    EXPECT_EQ(test_support::ReadFileBytes(dir.File(name)).substr(0, 9), "%PDF-1.3\n");
    std::filesystem::remove(dir.File(name));
  }
  EXPECT_TRUE(dir.Names().empty());
}

// The user "nobody" on Debian and most other systems.
constexpr uid_t kNobody = 65534;

// In a death test's child: saves into `folder` as a user that may not write there,
// prints the error and ends with 0 when it is the Create step's EACCES for that
// folder. Root may write into any folder, so root first becomes "nobody" for good.
[[noreturn]] void SaveAsUserWithoutWriteRight(const std::string& folder) {
  if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
    std::fprintf(stderr, "cannot become user %u: %s\n", static_cast<unsigned>(kNobody), std::strerror(errno));
    std::_Exit(2);
  }
  const TBitmap frame = test::NoisyBitmap(3, 3, TPixelFormat::pf24bit);
  auto document = test::ConverterDocument({&frame});
  try {
    document->SaveToFile(folder + "/out.pdf");
  } catch (const ESaveError& e) {
    const TSaveError& error = e.Error();
    std::fprintf(stderr, "step %d, errno %d, path %s: %s\n", static_cast<int>(error.Step), error.Errno,
                 error.Path.c_str(), error.Message().c_str());
    std::_Exit(error.Step == TSaveStep::Create && error.Errno == EACCES && error.Path == folder ? 0 : 1);
  }
  std::fprintf(stderr, "the save succeeded\n");
  std::_Exit(1);
}

TEST(SaveToFile, UnwritableFolderFails) {
  test_support::TTempFolder dir;
  // Anyone may look into the folder; no one but root may write into it.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0555), 0);
  EXPECT_EXIT(SaveAsUserWithoutWriteRight(dir.Path().string()), ::testing::ExitedWithCode(0),
              "cannot create a file in folder .*: Permission denied");
  chmod(dir.Path().c_str(), 0700);
  EXPECT_TRUE(dir.Names().empty());
}

// Follows a save as a caller does: records the temporary file's names, checks at
// each poll that the file exists under the last name, and cancels at poll number
// CancelAt (0: never).
class TRecordingMonitor final : public ISaveMonitor {
 public:
  explicit TRecordingMonitor(int cancelAt = 0) : CancelAt(cancelAt) {}
  bool CancelRequested() override {
    ++Polls;
    ExistedAtEveryPoll = ExistedAtEveryPoll && !Named.empty() && Gone == 0 &&
                         std::filesystem::is_regular_file(Named.back());
    return Polls == CancelAt;
  }
  void TemporaryFileNamed(const std::string& path) override { Named.push_back(path); }
  void TemporaryFileGone() override { ++Gone; }

  const int CancelAt;
  int Polls = 0;
  int Gone = 0;
  bool ExistedAtEveryPoll = true;
  std::vector<std::string> Named;
};

// A document of about a megabyte, so that its bytes reach the file in several
// handovers.
std::unique_ptr<TPdfDocument> LargeDocument() {
  static const TBitmap frame = test::NoisyBitmap(300, 300, TPixelFormat::pfDevice);
  return test::ConverterDocument({&frame, &frame, &frame, &frame});
}

TEST(SaveMonitor, HearsOfTheTemporaryFileFromItsNameToItsEnd) {
  test_support::TTempFolder dir;
  const std::string target = dir.File(std::string(200, 'n') + ".pdf");
  TRecordingMonitor monitor;
  LargeDocument()->SaveToFile(target, &monitor);

  ASSERT_EQ(monitor.Named.size(), 1U);
  const std::filesystem::path temporary(monitor.Named[0]);
  EXPECT_EQ(temporary.parent_path(), dir.Path());
  EXPECT_EQ(temporary.filename().string().front(), '.');
  EXPECT_LT(temporary.filename().string().size(), 32U);
  EXPECT_GE(monitor.Polls, 3);
  EXPECT_TRUE(monitor.ExistedAtEveryPoll);
  EXPECT_EQ(monitor.Gone, 1);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{std::string(200, 'n') + ".pdf"});
}

// A cancel while the bytes go out, and one at the last poll, after the file is
// complete and just before it would replace the target.
class SaveCancel : public FailedSaveKeepsExistingFile, public ::testing::WithParamInterface<bool> {};

TEST_P(SaveCancel, RemovesTheTemporaryFileAndKeepsTheTarget) {
  TRecordingMonitor counter;
  LargeDocument()->SaveToFile(dir.File("count.pdf"), &counter);
  std::filesystem::remove(dir.File("count.pdf"));
  TRecordingMonitor monitor(GetParam() ? counter.Polls : 1);

  const TSaveError error = SaveError(*LargeDocument(), target(), &monitor);

  EXPECT_EQ(error.Step, TSaveStep::Cancel);
  EXPECT_EQ(error.Errno, 0);
  EXPECT_EQ(error.Path, target());
  EXPECT_EQ(monitor.Polls, monitor.CancelAt);
  EXPECT_TRUE(monitor.ExistedAtEveryPoll);
  EXPECT_EQ(monitor.Gone, 1);
  ExpectUntouched();
}

INSTANTIATE_TEST_SUITE_P(Moments, SaveCancel, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "BeforeTheRename" : "WhileWriting"; });

TEST(SaveToStream, FullDeviceThroughStdioFailsTheSave) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr) << "/dev/full: " << std::strerror(errno);
  std::setvbuf(full, nullptr, _IONBF, 0);
  const TBitmap frame = test::NoisyBitmap(3, 3, TPixelFormat::pf24bit);
  auto document = test::ConverterDocument({&frame});
  TStdioStream stream(full);
  EXPECT_THROW(document->WriteToStream(stream), EStreamError);
  std::fclose(full);
}

}  // namespace
}  // namespace tarnwell::pdf
