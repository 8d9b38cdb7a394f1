// The image list loading job over real files and the real image source.
#include "jobs/reading_process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "gif_fixtures.h"
#include "temp_folder.h"
#include "imaging/image_library.h"
#include "imaging/multi_frame_image.h"

namespace tarnwell::jobs {
namespace {

using test_support::TTempFolder;

class TRecordingReadingHost : public IReadingHost {
 public:
  int StopAfterRows = -1;  // requests a stop once this many rows were added
  std::vector<std::string> Calls;
  std::vector<TFileStatus> Statuses;
  std::vector<TImageRowInfo> Rows;

  void EnterBusyState() override { Calls.emplace_back("EnterBusyState"); }
  void ShowFileStatus(const TFileStatus& status) override { Statuses.push_back(status); }
  void AddImageRow(const TImageRowInfo& row) override { Rows.push_back(row); }
  void LeaveBusyState() override { Calls.emplace_back("LeaveBusyState"); }
  void UpdatePreviewHint() override { Calls.emplace_back("UpdatePreviewHint"); }
  bool StopRequested() override {
    return StopAfterRows >= 0 && static_cast<int>(Rows.size()) >= StopAfterRows;
  }
};

class ReadingJob : public ::testing::Test {
 protected:
  TTempFolder folder;
  const imaging::TImageLibrary library;
  TRecordingReadingHost host;
};

TEST_F(ReadingJob, ReadsFramesFirstFrameSizeAndFileSize) {
  const std::string animation = folder.File("anim.GIF");
  test_support::WriteGif(animation, test_support::MixedAnimation());
  const std::string single = folder.File("single.gif");
  test_support::WriteGif(single, test_support::SingleFrame(120, 80, 3));
  ASSERT_EQ(::chmod(single.c_str(), 0444), 0);  // read-only files are read like others
  const std::string broken = folder.File("broken.gif");
  test_support::WriteBytes(broken, std::vector<std::uint8_t>(1536, 'x'));
  const std::string notes = folder.File("notes.txt");

  const std::string gone = folder.File("gone.gif");
  TReadingImagesProcess job(library, host, {animation, notes, single, broken, gone});
  EXPECT_EQ(job.Execute(), 4);

  ASSERT_EQ(host.Rows.size(), 4U);
  EXPECT_EQ(host.Rows[0].Path, animation);
  EXPECT_EQ(host.Rows[0].Frames, 3);
  EXPECT_EQ(host.Rows[0].Width, 64U);
  EXPECT_EQ(host.Rows[0].Height, 48U);
  EXPECT_EQ(host.Rows[1].Frames, 1);
  EXPECT_EQ(host.Rows[1].Width, 120U);
  EXPECT_EQ(host.Rows[1].Height, 80U);
  // A file the library cannot open still gets its row, and one that is gone by the
  // time it is read a row without a size.
  EXPECT_EQ(host.Rows[2].Frames, 0);
  EXPECT_EQ(host.Rows[2].Width, 0U);
  EXPECT_EQ(host.Rows[2].Height, 0U);
  EXPECT_EQ(host.Rows[2].Size, 1536);
  EXPECT_EQ(host.Rows[3].Frames, 0);
  EXPECT_FALSE(host.Rows[3].Size.has_value());

  // The skipped entry counts in the total: files 1, 3, 4 and 5 of 5.
  ASSERT_EQ(host.Statuses.size(), 4U);
  EXPECT_EQ(host.Statuses[0].Progress, 20);
  EXPECT_EQ(host.Statuses[1].Progress, 60);
  EXPECT_EQ(host.Statuses[2].Progress, 80);
  EXPECT_EQ(host.Statuses[3].Progress, 100);
  EXPECT_EQ(host.Calls,
            (std::vector<std::string>{"EnterBusyState", "LeaveBusyState", "UpdatePreviewHint"}));
}

// FreeImage refuses a GIF without its trailer, and its row says so as it always
// did, though a conversion takes the frames that lie whole before the damage.
TEST_F(ReadingJob, AGifCutShortReadsAsTheLibraryCountsIt) {
  const std::vector<std::uint8_t> bytes = test_support::EncodeGif(test_support::MixedAnimation());
  const std::string noTrailer = folder.File("no-trailer.gif");
  test_support::WriteBytes(noTrailer, test_support::Truncated(bytes, bytes.size() - 1));
  TReadingImagesProcess job(library, host, {noTrailer});
  EXPECT_EQ(job.Execute(), 1);
  ASSERT_EQ(host.Rows.size(), 1U);
  EXPECT_EQ(host.Rows[0].Frames, 0);
  EXPECT_EQ(host.Rows[0].Width, 0U);
  EXPECT_EQ(host.Rows[0].Height, 0U);
}

TEST_F(ReadingJob, AStopWhileTheThirdFileIsReadKeepsThreeRows) {
  std::vector<std::string> files;
  for (int i = 0; i < 5; ++i) {
    files.push_back(folder.File(std::to_string(i) + ".gif"));
    test_support::WriteGif(files.back(), test_support::SingleFrame(4 + i, 4, static_cast<unsigned>(i)));
  }
  host.StopAfterRows = 3;
  TReadingImagesProcess job(library, host, files);
  EXPECT_EQ(job.Execute(), 3);
  ASSERT_EQ(host.Rows.size(), 3U);
  EXPECT_EQ(host.Rows[2].Width, 6U);
  EXPECT_EQ(host.Rows[2].Height, 4U);
  EXPECT_EQ(host.Calls.back(), "UpdatePreviewHint");
}

}  // namespace
}  // namespace tarnwell::jobs
