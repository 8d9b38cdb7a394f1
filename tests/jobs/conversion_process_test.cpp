// The conversion job end to end: real GIF files, the real image source and engine,
// and the written PDF read back by qpdf, poppler and our own stream inflation.
#include "jobs/conversion_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "gif_fixtures.h"
#include "imaging/image_library.h"
#include "imaging/multi_frame_image.h"
#include "jobs/job_texts.h"
#include "pdf/file_save.h"
#include "pdf_probe.h"
#include "temp_folder.h"

namespace tarnwell::jobs {
namespace {

using test_support::ExpectedPage;
using test_support::GifFrame;
using test_support::GifImage;
using test_support::RgbImage;
using test_support::TTempFolder;

// A host that records every call and opens the selected row's file in an image of its
// own over the same library, as the window's preview does.
class TRecordingHost : public IConversionHost {
 public:
  explicit TRecordingHost(const imaging::TImageLibrary& library) : images_(library) {}

  TConversionInputs Inputs;
  bool Previews = false;
  // Called at each page status; may set Stop.
  std::function<void(const TPageStatus&)> OnPageStatus;
  // Read by the job on its own thread and on the threads that deflate its pages.
  std::atomic<bool> Stop = false;

  std::vector<std::string> Calls;
  std::vector<TPageStatus> Statuses;
  std::vector<int> SelectedRows;
  std::vector<std::string> FrameErrors;
  std::vector<TSaveFailure> SaveErrors;
  std::vector<std::string> Opened;

  TConversionInputs ReadInputs() override { return Record("ReadInputs"), Inputs; }
  bool ShowPreviewsDuringConversion() override { return Previews; }
  void UpdatePreviewHint() override { Record("UpdatePreviewHint"); }
  void EnterBusyState() override { Record("EnterBusyState"); }
  void SelectCurrentRow(int itemNumber) override {
    Record("SelectCurrentRow");
    SelectedRows.push_back(itemNumber);
    images_.OpenMultiFrameImage(Inputs.Rows[static_cast<std::size_t>(itemNumber - 1)].Path);
  }
  void ShowPageStatus(const TPageStatus& status) override {
    Record("ShowPageStatus");
    Statuses.push_back(status);
    if (OnPageStatus) {
      OnPageStatus(status);
    }
  }
  void ShowFrameError(const std::string& message) override {
    Record("ShowFrameError");
    FrameErrors.push_back(message);
  }
  void ShowWritingStatus() override { Record("ShowWritingStatus"); }
  void ShowSaveError(const TSaveFailure& failure) override {
    Record("ShowSaveError");
    SaveErrors.push_back(failure);
  }
  void LeaveBusyState() override { Record("LeaveBusyState"); }
  void OpenWithShell(const std::string& path) override {
    Record("OpenWithShell");
    Opened.push_back(path);
  }
  bool StopRequested() override { return Stop; }
  pdf::ISaveMonitor* SaveMonitor() override { return Monitor; }
  pdf::ISaveMonitor* Monitor = nullptr;
  void ShowNotice(const std::string& message) override { Notes.push_back(message); }
  void ShowDocumentWritten(const std::string& path, int pageCount) override {
    Written.emplace_back(path, pageCount);
    if (OnWritten) OnWritten(path);
  }
  void ShowVerifyResult(const std::string& path, const TVerifyResult& result) override {
    Verified.emplace_back(path, result);
  }
  // The calls of the choices beyond the window's first ones, kept apart from Calls.
  std::vector<std::string> Notes;
  std::vector<std::pair<std::string, int>> Written;
  std::vector<std::pair<std::string, TVerifyResult>> Verified;
  // Called with the path of each document written, before it is verified.
  std::function<void(const std::string&)> OnWritten;

  // The host's own image, as a preview has it.
  imaging::TMultiFrameImage& Images() { return images_; }

  // The calls other than the per-frame ones, to check the job's frame of steps.
  std::vector<std::string> OutlineCalls() const {
    std::vector<std::string> outline;
    for (const std::string& call : Calls) {
      if (call != "ShowPageStatus" && call != "SelectCurrentRow" && call != "ShowFrameError") {
        outline.push_back(call);
      }
    }
    return outline;
  }

 private:
  void Record(const std::string& call) { Calls.push_back(call); }

  imaging::TMultiFrameImage images_;
};

class ConversionJob : public ::testing::Test {
 protected:
  // Writes `image` as `name` in the temp folder and returns its path.
  std::string Gif(const std::string& name, const GifImage& image) {
    const std::string path = folder.File(name);
    test_support::WriteGif(path, image);
    return path;
  }

  TConversionResult Run() {
    TConversionProcess job(library, host);
    return job.Execute();
  }

  // At each page status the host opens `other` (three frames, 11 pixels wide) in
  // its own image and locks one of its frames, as the window's preview may while
  // the job waits on it.
  void OpenAtEachStatus(const std::string& other) {
    host.OnPageStatus = [this, other](const TPageStatus& status) {
      imaging::TMultiFrameImage& images = host.Images();
      images.OpenMultiFrameImage(other);
      const imaging::TFrameLock frame(images, 2 - status.FrameIndex);
      ASSERT_TRUE(frame.Locked());
      EXPECT_EQ(images.CreateFrameBitmap()->Width(), 11U);
    };
  }

  TTempFolder folder;
  const imaging::TImageLibrary library;
  TRecordingHost host{library};
  const std::string output = folder.File("out.pdf");
};

TEST_F(ConversionJob, PagesComeInListAndFrameOrderWithTheFramesOwnPixels) {
  const GifImage mixed = test_support::MixedAnimation();
  const GifImage single = test_support::SingleFrame(120, 80, 5);
  const GifImage unticked = test_support::SingleFrame(30, 30, 9);
  host.Inputs.Rows = {{Gif("mixed.gif", mixed), true},
                      {Gif("skipped.gif", unticked), false},
                      {Gif("SINGLE.GIF", single), true}};
  host.Inputs.OutputPath = output;
  host.Inputs.OpenAfter = true;
  host.Previews = true;

  const TConversionResult result = Run();

  ASSERT_TRUE(result.Written);
  EXPECT_EQ(result.PageCount, 4);
  EXPECT_TRUE(host.FrameErrors.empty());
  std::string report;
  EXPECT_TRUE(test_support::QpdfCheckClean(output, &report)) << report;

  const std::vector<RgbImage> expected = {ExpectedPage(mixed, 0), ExpectedPage(mixed, 1),
                                           ExpectedPage(mixed, 2), ExpectedPage(single, 0)};
  const auto sizes = test_support::PageSizes(output);
  ASSERT_EQ(sizes.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(sizes[i].Width, expected[i].Width) << "page " << i + 1;
    EXPECT_EQ(sizes[i].Height, expected[i].Height) << "page " << i + 1;
  }
  EXPECT_EQ(test_support::ImageObjects(output), expected);
  EXPECT_EQ(test_support::RenderPages(output), expected);
  EXPECT_EQ(test_support::RenderPagesMuPdf(output), expected);

  // Rows 1 and 3 are selected for the preview; the unticked row 2 is passed over.
  EXPECT_EQ(host.SelectedRows, (std::vector<int>{1, 3}));
  ASSERT_EQ(host.Statuses.size(), 4U);
  EXPECT_EQ(host.Statuses[1].Text(), host.Inputs.Rows[0].Path + " - Page 2 of 3");
  EXPECT_EQ(host.Statuses[3].Text(), host.Inputs.Rows[2].Path);
  EXPECT_EQ(host.Statuses[3].ItemNumber, 3);
  EXPECT_EQ(host.Opened, std::vector<std::string>{output});
  EXPECT_EQ(host.OutlineCalls(),
            (std::vector<std::string>{"ReadInputs", "UpdatePreviewHint", "EnterBusyState",
                                      "ShowWritingStatus", "LeaveBusyState",
                                      "UpdatePreviewHint", "OpenWithShell"}));
}

TEST_F(ConversionJob, ProgressIsByRowAndTheStatusNamesThePage) {
  host.Inputs.Rows = {{Gif("a.gif", test_support::SingleFrame(8, 8, 1)), true},
                      {Gif("b.gif", test_support::NoisyAnimation(5, 16, 12, 2)), true},
                      {Gif("c.gif", test_support::SingleFrame(8, 8, 3)), true}};
  host.Inputs.OutputPath = output;

  ASSERT_TRUE(Run().Written);

  std::vector<int> progress;
  for (const TPageStatus& status : host.Statuses) {
    progress.push_back(status.Progress);
  }
  EXPECT_EQ(progress, (std::vector<int>{33, 67, 67, 67, 67, 67, 100}));
  EXPECT_EQ(host.Statuses[2].Text(), host.Inputs.Rows[1].Path + " - Page 2 of 5");
  EXPECT_TRUE(host.SelectedRows.empty());
  EXPECT_TRUE(host.Opened.empty());
}

// The host reads images of its own over the same library (the window's preview):
// whatever it opens and decodes at every page status, each page is still its own
// row's frame.
TEST_F(ConversionJob, WhatTheHostOpensMeanwhileChangesNoPage) {
  const GifImage mixed = test_support::MixedAnimation();
  const std::string other = Gif("other.gif", test_support::NoisyAnimation(3, 11, 9, 77));
  host.Inputs.Rows = {{Gif("mixed.gif", mixed), true}};
  host.Inputs.OutputPath = output;
  OpenAtEachStatus(other);

  ASSERT_TRUE(Run().Written);

  EXPECT_EQ(test_support::ImageObjects(output),
            (std::vector<RgbImage>{ExpectedPage(mixed, 0), ExpectedPage(mixed, 1), ExpectedPage(mixed, 2)}));
}

// Frames as shown, with the palette kept: the canvas goes on from frame to frame
// whatever happens between them. A frame that fails (here one declared too large)
// adds no page and leaves the canvas as it was; the host opening other files and
// moving the frame index meanwhile changes nothing. The pages equal those of the
// same animation without the failing frame.
TEST_F(ConversionJob, FramesAsShownGoOnOverAFailedFrameAndWhatTheHostOpens) {
  GifImage animation;
  animation.ScreenWidth = 12;
  animation.ScreenHeight = 8;
  animation.GlobalPalette = test_support::DistinctPalette(4, 9);
  const GifFrame base = test_support::PatternFrame(0, 0, 12, 6, 3, 1);
  GifFrame huge;
  huge.Width = huge.Height = 17000;
  huge.Indices = {1, 2, 3};
  GifFrame overlay = test_support::PatternFrame(5, 3, 4, 4, 4, 2);
  overlay.TransparentIndex = 2;
  animation.Frames = {base, huge, overlay};
  GifImage withoutTheFailure = animation;
  withoutTheFailure.Frames = {base, overlay};
  const std::string other = Gif("other.gif", test_support::NoisyAnimation(3, 11, 9, 77));
  host.Inputs.Rows = {{Gif("reference.gif", withoutTheFailure), true}};
  host.Inputs.OutputPath = folder.File("reference.pdf");
  host.Inputs.AsShown = host.Inputs.KeepPalette = true;
  ASSERT_TRUE(Run().Written);
  const std::vector<RgbImage> expected = test_support::ImageObjects(host.Inputs.OutputPath);
  ASSERT_EQ(expected.size(), 2U);
  EXPECT_EQ(std::tie(expected[0].Width, expected[0].Height), std::tie(animation.ScreenWidth, animation.ScreenHeight));

  host.Inputs.Rows = {{Gif("failing.gif", animation), true}};
  host.Inputs.OutputPath = output;
  OpenAtEachStatus(other);
  const TConversionResult result = Run();

  ASSERT_TRUE(result.Written);
  EXPECT_EQ(host.FrameErrors, std::vector<std::string>{"Frame 2 of " + host.Inputs.Rows[0].Path +
                                                       " is too large (17000 x 17000 pixels)"});
  EXPECT_EQ(test_support::ImageObjects(output), expected);
  EXPECT_TRUE(test_support::QpdfCheckClean(output));
}

// Drawn as shown, the pixels of a frame's transparent colour let the frame before
// show through, also when the transparent index lies past the colour table, and
// other indices past it show black. As stored, a frame is what the image library
// makes of it: each index cut to the bits a pixel its table needs (4 here), which
// also leaves these past the table, black. The check after writing decodes the
// frames the same way, and finds every pixel equal.
TEST_F(ConversionJob, TransparencyFollowsTheIndexPastTheColourTable) {
  const std::string gif = Gif("beyond.gif", test_support::TransparentIndexBeyondTable());
  const auto page = [](const std::vector<std::vector<std::uint8_t>>& row) {
    RgbImage image{8, 8, {}};
    for (int y = 0; y < 8; ++y) {
      for (const auto& pixel : row) image.Pixels.insert(image.Pixels.end(), pixel.begin(), pixel.end());
    }
    return image;
  };
  const std::vector<std::uint8_t> green = {20, 180, 40};
  const std::vector<std::uint8_t> blue = {30, 40, 210};
  const std::vector<std::uint8_t> black = {0, 0, 0};
  const RgbImage first = page({green, green, green, green, green, green, green, green});
  const RgbImage shown = page({green, green, green, green, blue, blue, blue, black});
  const RgbImage stored = page({black, black, black, black, blue, blue, blue, black});
  for (const bool asShown : {false, true}) {
    SCOPED_TRACE(asShown ? "as shown" : "as stored");
    host.Inputs.Rows = {{gif, true}};
    host.Inputs.AsShown = asShown;
    host.Inputs.OutputPath = folder.File(asShown ? "shown.pdf" : "stored.pdf");
    host.Inputs.Verify = true;
    host.Verified.clear();
    ASSERT_TRUE(Run().Written);
    EXPECT_EQ(test_support::RenderPagesMuPdf(host.Inputs.OutputPath), (std::vector<RgbImage>{first, asShown ? shown : stored}));
    ASSERT_EQ(host.Verified.size(), 1U);
    EXPECT_EQ(host.Verified[0].second.Text, "verified: 2 pages, every pixel equal");
  }
}

// A header that declares no screen (0 x 0) cannot give the pages their size: the
// first frame's extent, offset included, does. Later frames are cut off at it, and
// what no frame covers shows the page beneath.
TEST_F(ConversionJob, AScreenOfNoSizeTakesTheFirstFramesExtent) {
  GifImage animation;
  animation.GlobalPalette = {{90, 20, 140}, {20, 140, 90}};
  animation.Frames = {test_support::PatternFrame(2, 1, 4, 3, 2, 8), test_support::PatternFrame(3, 3, 4, 3, 2, 8)};
  host.Inputs.Rows = {{Gif("no-screen.gif", animation), true}};
  host.Inputs.OutputPath = output;
  host.Inputs.AsShown = true;

  ASSERT_TRUE(Run().Written);

  // The first frame on white at (2, 1) of 6 x 4; then the second drawn over it at
  // (3, 3), of which only the first three pixels of its top row are on the page.
  const auto put = [](RgbImage& page, const RgbImage& frame, int frameX, int frameY, int x, int y) {
    std::copy_n(frame.Pixels.begin() + (frameY * frame.Width + frameX) * 3, 3,
                page.Pixels.begin() + (y * page.Width + x) * 3);
  };
  std::vector<RgbImage> expected(1, RgbImage{6, 4, std::vector<std::uint8_t>(6 * 4 * 3, 255)});
  const RgbImage first = ExpectedPage(animation, 0);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) put(expected[0], first, x, y, 2 + x, 1 + y);
  }
  expected.push_back(expected[0]);
  for (int x = 0; x < 3; ++x) put(expected[1], ExpectedPage(animation, 1), x, 0, 3 + x, 3);
  EXPECT_EQ(test_support::RenderPagesMuPdf(output), expected);
}

TEST_F(ConversionJob, InformationEntriesAndPageMode) {
  host.Inputs.Rows = {{Gif("a.gif", test_support::SingleFrame(8, 8, 1)), true}};
  host.Inputs.OutputPath = output;
  ASSERT_TRUE(Run().Written);

  const std::string info = test_support::InfoDictionary(output);
  for (const char* key : {"/Title", "/Author", "/Subject", "/Keywords"}) {
    EXPECT_NE(info.find(std::string(key) + " ()"), std::string::npos) << key << " in " << info;
  }
  EXPECT_EQ(test_support::PdfInfoEntry(output, "Producer"), ProducerText());
  EXPECT_EQ(test_support::PdfInfoEntry(output, "Creator"), "Tarnwell");
  EXPECT_EQ(test_support::ReadFileBytes(output).find("/PageMode"), std::string::npos);

  host.Inputs.Title = "Holiday";
  host.Inputs.Keywords = "  spaced  ";
  host.Inputs.Thumbnails = true;
  ASSERT_TRUE(Run().Written);
  EXPECT_EQ(test_support::PdfInfoEntry(output, "Title"), "Holiday");
  EXPECT_NE(test_support::InfoDictionary(output).find("/Keywords (  spaced  )"), std::string::npos);
  EXPECT_NE(test_support::ReadFileBytes(output).find("/PageMode /UseThumbs"), std::string::npos);
}

// Files the image library cannot take, or frames it cannot decode, cost their pages
// and nothing else.
TEST_F(ConversionJob, DamagedInputsAddNoPageAndTheJobGoesOn) {
  const GifImage good = test_support::SingleFrame(20, 10, 4);
  const std::string notGif = folder.File("text.gif");
  test_support::WriteBytes(notGif, {'h', 'e', 'l', 'l', 'o'});
  const std::vector<std::uint8_t> bytes = test_support::EncodeGif(test_support::MixedAnimation());
  const std::string truncated = folder.File("truncated.gif");
  test_support::WriteBytes(truncated, test_support::Truncated(bytes, bytes.size() / 2));
  // A frame declared far larger than a bitmap may be, with almost no data.
  GifImage huge = test_support::SingleFrame(16, 16, 6);
  huge.ScreenWidth = huge.Frames[0].Width = 17000;
  huge.ScreenHeight = huge.Frames[0].Height = 17000;
  host.Inputs.Rows = {{notGif, true},
                      {truncated, true},
                      {Gif("huge.gif", huge), true},
                      {folder.File("missing.gif"), true},
                      {Gif("good.gif", good), true}};
  host.Inputs.OutputPath = output;

  const TConversionResult result = Run();

  ASSERT_TRUE(result.Written);
  // The truncated file has no whole frame; it says where it breaks off.
  EXPECT_EQ(result.DamagedFiles, std::vector<std::string>{truncated});
  ASSERT_EQ(host.FrameErrors.size(), 2U);
  EXPECT_EQ(host.FrameErrors[0], truncated + " is damaged before its first frame (the file ends inside frame 1)");
  EXPECT_EQ(host.FrameErrors[1], "Frame 1 of " + folder.File("huge.gif") + " is too large (17000 x 17000 pixels)");
  EXPECT_EQ(result.FailedFrames, 1);
  EXPECT_FALSE(result.EveryFrameBecameAPage());
  EXPECT_EQ(result.UnreadableFiles, (std::vector<std::string>{notGif, folder.File("missing.gif")}));
  const std::vector<RgbImage> pages = test_support::RenderPages(output);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.back(), ExpectedPage(good, 0));
  EXPECT_TRUE(test_support::QpdfCheckClean(output));
}

// Damaged files keep what they hold: the frames that lie whole before the damage
// become pages, each its own frame, and then the damage is reported once, naming
// the file. A frame whose data ends early becomes the page the decoder gives (the
// rest palette entry 0) and is reported. The host opens each row's file as its list
// row reads it (no frames for a damaged file), in an image of its own, while the
// job waits at every page.
TEST_F(ConversionJob, DamagedFilesKeepTheirWholeFramesAndSaySoOnce) {
  const GifImage mixed = test_support::MixedAnimation();
  test_support::GifLayout layout;
  const std::vector<std::uint8_t> bytes = test_support::EncodeGif(mixed, &layout);
  const std::string noTrailer = folder.File("no-trailer.gif");
  test_support::WriteBytes(noTrailer, test_support::Truncated(bytes, bytes.size() - 1));
  std::vector<std::uint8_t> strayByte = bytes;
  strayByte.insert(strayByte.begin() + static_cast<std::ptrdiff_t>(layout.Frames[1].DataEnd), 0);
  const std::string stray = folder.File("stray.gif");
  test_support::WriteBytes(stray, strayByte);
  GifImage cut = test_support::SingleFrame(20, 10, 4);
  cut.Frames[0].Indices.resize(57);
  GifImage decoded = cut;
  decoded.Frames[0].Indices.resize(200, 0);
  const GifImage good = test_support::SingleFrame(9, 9, 1);
  host.Inputs.Rows = {{noTrailer, true}, {stray, true}, {Gif("cut.gif", cut), true}, {Gif("good.gif", good), true}};
  host.Inputs.OutputPath = output;
  host.OnPageStatus = [&](const TPageStatus& status) {
    host.Images().OpenMultiFrameImage(status.Caption);
  };

  const TConversionResult result = Run();

  ASSERT_TRUE(result.Written);
  EXPECT_EQ(test_support::ImageObjects(output),
            (std::vector<RgbImage>{ExpectedPage(mixed, 0), ExpectedPage(mixed, 1), ExpectedPage(mixed, 2),
                                   ExpectedPage(mixed, 0), ExpectedPage(mixed, 1), ExpectedPage(decoded, 0),
                                   ExpectedPage(good, 0)}));
  EXPECT_EQ(host.FrameErrors,
            (std::vector<std::string>{
                noTrailer + " is damaged after frame 3 (the file ends without its trailer)",
                stray + " is damaged after frame 2 (unknown block at byte " + std::to_string(layout.Frames[1].DataEnd) +
                    ")",
                "Frame 1 of " + folder.File("cut.gif") + " is incomplete: its image data ends after 57 of 200 pixels"}));
  // Each damage report follows its file's pages.
  const auto reported = std::find(host.Calls.begin(), host.Calls.end(), "ShowFrameError");
  EXPECT_EQ(std::count(host.Calls.begin(), reported, "ShowPageStatus"), 3);
  EXPECT_EQ(result.DamagedFiles, (std::vector<std::string>{noTrailer, stray}));
  EXPECT_EQ(result.IncompleteFrames, 1);
  EXPECT_EQ(result.FailedFrames, 0);
  EXPECT_TRUE(result.UnreadableFiles.empty());
  EXPECT_TRUE(result.DecoderMessages.empty());
  EXPECT_TRUE(result.EveryFrameBecameAPage());
  EXPECT_FALSE(result.Flawless());
}

struct StopCase {
  const char* Name;
  int StopAtStatus;         // the page status (1-based) at which Stop is pressed
  std::size_t StatusesSeen;  // page statuses shown in all
  bool Choices = false;      // frames as shown, palette kept
  // Frames two to a page, a document per file in a folder of its own, and the
  // check after writing.
  bool Grid = false;
  bool Each = false;
  bool Verify = false;
};

void PrintTo(const StopCase& stop, std::ostream* out) { *out << stop.Name; }

class ConversionStop : public ConversionJob, public ::testing::WithParamInterface<StopCase> {};

// A stop during the first frame of the first row takes effect before its next
// frame; a stop during the last frame of the last row is seen just before writing.
// Neither writes anything, on any layout, with one document per file or with the
// check after writing.
TEST_P(ConversionStop, WritesNothingAndKeepsTheExistingFile) {
  const std::vector<std::uint8_t> previous = {'%', 'P', 'D', 'F', ' ', 'o', 'l', 'd'};
  test_support::WriteBytes(output, previous);
  host.Inputs.Rows = {{Gif("a.gif", test_support::MixedAnimation()), true},
                      {Gif("b.gif", test_support::SingleFrame(8, 8, 2)), true},
                      {Gif("c.gif", test_support::SingleFrame(8, 8, 3)), true}};
  host.Inputs.OutputPath = output;
  host.Inputs.OpenAfter = true;
  host.Inputs.AsShown = host.Inputs.KeepPalette = GetParam().Choices;
  const std::string pdfs = folder.File("pdfs");
  if (GetParam().Each) {
    std::filesystem::create_directory(pdfs);
    host.Inputs.EachFolder = pdfs;
  }
  if (GetParam().Grid) {
    host.Inputs.Layout.Columns = 2;
    host.Inputs.Layout.Rows = 1;
  }
  host.Inputs.Verify = GetParam().Verify;
  host.OnPageStatus = [this](const TPageStatus&) {
    if (static_cast<int>(host.Statuses.size()) == GetParam().StopAtStatus) {
      host.Stop = true;
    }
  };

  const TConversionResult result = Run();

  EXPECT_TRUE(result.Stopped);
  EXPECT_FALSE(result.Written);
  EXPECT_EQ(host.Statuses.size(), GetParam().StatusesSeen);
  // Two frames a page on the grid.
  const std::size_t pages = GetParam().Grid ? (GetParam().StatusesSeen + 1) / 2 : GetParam().StatusesSeen;
  EXPECT_EQ(result.PageCount, static_cast<int>(pages));
  EXPECT_TRUE(host.SaveErrors.empty());
  EXPECT_TRUE(host.Opened.empty());
  EXPECT_EQ(host.OutlineCalls(),
            (std::vector<std::string>{"ReadInputs", "UpdatePreviewHint", "EnterBusyState",
                                      "LeaveBusyState", "UpdatePreviewHint"}));
  const std::string kept = test_support::ReadFileBytes(output);
  EXPECT_EQ(std::vector<std::uint8_t>(kept.begin(), kept.end()), previous);
  EXPECT_TRUE(host.Written.empty());
  EXPECT_TRUE(host.Verified.empty());
  if (GetParam().Each) {
    EXPECT_TRUE(std::filesystem::is_empty(pdfs));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Moments, ConversionStop,
    ::testing::Values(StopCase{"DuringFirstRow", 1, 1}, StopCase{"BeforeWriting", 5, 5},
                      StopCase{"DuringFirstRowWithBothChoices", 1, 1, true},
                      StopCase{"DuringFirstRowOnAGridWithTheCheck", 1, 1, true, true, false, true},
                      StopCase{"BeforeWritingOnAGrid", 5, 5, false, true},
                      StopCase{"DuringFirstFileOfEach", 2, 2, true, false, true, true},
                      StopCase{"DuringFirstFileOfEachOnAGrid", 1, 1, false, true, true, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ConversionJob, NoPageIsASaveErrorThatKeepsTheExistingFile) {
  test_support::WriteBytes(output, {'k', 'e', 'e', 'p'});
  const std::string notGif = folder.File("text.gif");
  test_support::WriteBytes(notGif, {'G', 'I', 'F'});
  host.Inputs.Rows = {{notGif, true}};
  host.Inputs.OutputPath = output;
  host.Inputs.OpenAfter = true;

  const TConversionResult result = Run();

  EXPECT_FALSE(result.Written);
  ASSERT_EQ(host.SaveErrors.size(), 1U);
  EXPECT_EQ(host.SaveErrors[0].PageCount, 0);
  EXPECT_EQ(host.SaveErrors[0].OutputPath, output);
  EXPECT_EQ(host.SaveErrors[0].Reason, "no page was converted");
  EXPECT_TRUE(host.Opened.empty());
  EXPECT_EQ(test_support::ReadFileBytes(output), "keep");
}

// PDF/A: the document is archival; an input it cannot hold is refused as a save
// that failed, before any frame is read, and an existing file stays.
TEST_F(ConversionJob, PdfAMakesAnArchivalDocumentOrRefusesBeforeConverting) {
  host.Inputs.Rows = {{Gif("a.gif", test_support::SingleFrame(8, 8, 1)), true}};
  host.Inputs.OutputPath = output;
  host.Inputs.PdfA = true;
  ASSERT_TRUE(Run().Written);
  const std::string pdf = test_support::ReadFileBytes(output);
  EXPECT_EQ(pdf.substr(0, 9), "%PDF-1.4\n");
  EXPECT_NE(pdf.find("/GTS_PDFA1"), std::string::npos);

  test_support::WriteBytes(output, {'k', 'e', 'e', 'p'});
  host.Calls.clear();
  host.Statuses.clear();
  host.Inputs.Subject = "tab\tand a vertical tab\v";
  const TConversionResult refused = Run();
  EXPECT_FALSE(refused.Written);
  EXPECT_EQ(refused.PageCount, 0);
  ASSERT_EQ(host.SaveErrors.size(), 1U);
  EXPECT_EQ(host.SaveErrors[0].Reason,
            "PDF/A: the Subject text holds the control character U+000B, which XMP metadata cannot hold");
  EXPECT_EQ(host.SaveErrors[0].Errno, 0);
  EXPECT_EQ(host.OutlineCalls(), (std::vector<std::string>{"ReadInputs", "UpdatePreviewHint", "EnterBusyState",
                                                           "ShowSaveError", "LeaveBusyState", "UpdatePreviewHint"}));
  EXPECT_TRUE(host.Statuses.empty());
  EXPECT_EQ(test_support::ReadFileBytes(output), "keep");
}

TEST_F(ConversionJob, AnUnwritableTargetIsASaveError) {
  host.Inputs.Rows = {{Gif("a.gif", test_support::SingleFrame(8, 8, 1)), true}};
  host.Inputs.OutputPath = folder.File("no-such-folder/out.pdf");

  const TConversionResult result = Run();

  EXPECT_FALSE(result.Written);
  ASSERT_EQ(host.SaveErrors.size(), 1U);
  EXPECT_EQ(host.SaveErrors[0].PageCount, 1);
  // The reason is the one the save met, with the errno of its failing call.
  EXPECT_EQ(host.SaveErrors[0].Errno, ENOENT);
  EXPECT_EQ(host.SaveErrors[0].Reason, "cannot create a file in folder " +
                                           folder.File("no-such-folder") + ": " +
                                           std::strerror(ENOENT));
  EXPECT_EQ(host.OutlineCalls().back(), "UpdatePreviewHint");
}

// A host that lets a stop reach into the save: cancelled there, the run ends as a
// stop, with no save error and the existing file as it was.
TEST_F(ConversionJob, ASaveCancelledThroughTheHostIsAStop) {
  struct TCancelAtOnce final : pdf::ISaveMonitor {
    bool CancelRequested() override { return true; }
  } monitor;
  host.Monitor = &monitor;
  test_support::WriteBytes(output, {'k', 'e', 'e', 'p'});
  host.Inputs.Rows = {{Gif("a.gif", test_support::SingleFrame(8, 8, 1)), true}};
  host.Inputs.OutputPath = output;
  host.Inputs.OpenAfter = true;

  const TConversionResult result = Run();

  EXPECT_TRUE(result.Stopped);
  EXPECT_FALSE(result.Written);
  EXPECT_TRUE(host.SaveErrors.empty());
  EXPECT_TRUE(host.Opened.empty());
  EXPECT_EQ(test_support::ReadFileBytes(output), "keep");
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"a.gif", "out.pdf"}));
}

// Which frames, how they play, one PDF per GIF, dates, and the check after writing.

// The page dictionaries of a file of pages without masks, in page order.
std::vector<std::string> PageDictionaries(const std::string& path, int pages) {
  const std::string pdf = test_support::ReadFileBytes(path);
  std::vector<std::string> dictionaries;
  for (int page = 0; page < pages; ++page) dictionaries.push_back(test_support::ObjectValue(pdf, 5 + 3 * page));
  return dictionaries;
}

// A frame of 6 x 4 pixels showing one colour of the global table at every pixel.
GifFrame Flat(std::uint8_t index, int delay) {
  GifFrame frame;
  frame.Width = 6;
  frame.Height = 4;
  frame.Indices.assign(24, index);
  frame.DelayCentiseconds = delay;
  frame.ForceControlExtension = true;
  return frame;
}

// Frames picked by a list, then every second of them: with frames as shown the
// frames left out are drawn underneath, so each page equals that frame's page of
// the whole animation; as stored, each is the frame alone. A list item past the
// last frame names the file once.
TEST_F(ConversionJob, FrameChoicesPickPagesAndDrawTheRestUnderneath) {
  const GifImage composed = test_support::ComposedAnimation();
  const std::string path = Gif("composed.gif", composed);
  host.Inputs.Rows = {{path, true}};
  host.Inputs.OutputPath = folder.File("all.pdf");
  host.Inputs.AsShown = true;
  ASSERT_TRUE(Run().Written);
  const std::vector<RgbImage> everyFrame = test_support::RenderPagesMuPdf(host.Inputs.OutputPath);
  ASSERT_EQ(everyFrame.size(), 6U);

  host.Inputs.OutputPath = output;
  host.Inputs.Frames.Frames = ParseFrameList("2-5,9-");
  host.Inputs.Frames.Every = 2;
  host.Statuses.clear();
  TConversionResult result = Run();
  ASSERT_TRUE(result.Written);
  EXPECT_EQ(test_support::RenderPagesMuPdf(output), (std::vector<RgbImage>{everyFrame[1], everyFrame[3]}));
  std::vector<int> statusFrames;
  for (const TPageStatus& status : host.Statuses) statusFrames.push_back(status.FrameIndex);
  EXPECT_EQ(statusFrames, (std::vector<int>{1, 3}));
  EXPECT_EQ(host.Notes, std::vector<std::string>{path + " has 6 frames: 9- of the frames chosen select nothing"});
  EXPECT_EQ(result.FramesPastTheEnd, std::vector<std::string>{path});
  EXPECT_TRUE(result.Flawless());

  host.Inputs.AsShown = false;
  host.Inputs.Frames.Frames = {{6, std::nullopt}, {1, 1}};
  host.Inputs.Frames.Every = 1;
  result = Run();
  ASSERT_TRUE(result.Written);
  EXPECT_EQ(test_support::ImageObjects(output),
            (std::vector<RgbImage>{ExpectedPage(composed, 0), ExpectedPage(composed, 5)}));
}

// A frame that looks like the page before it becomes no page and lends that page
// its time. As stored, "looks like" means the same colours, whatever the indices
// and tables; as shown, an overlay that changes nothing repeats the page before it,
// though as stored it is a frame of its own.
TEST_F(ConversionJob, SkippedRepeatsLendThePageBeforeTheirTime) {
  GifImage animation;
  animation.ScreenWidth = 6;
  animation.ScreenHeight = 4;
  animation.GlobalPalette = {{10, 20, 30}, {200, 100, 50}, {10, 20, 30}, {0, 0, 0}};
  GifFrame sameColoursOtherIndex = Flat(2, 20);
  GifFrame clearOverlay = Flat(3, 7);
  clearOverlay.TransparentIndex = 3;
  GifFrame otherTable = Flat(0, 1);
  otherTable.LocalPalette = {{200, 100, 50}, {1, 1, 1}};
  animation.Frames = {Flat(0, 10), sameColoursOtherIndex, Flat(1, 5), otherTable, clearOverlay, Flat(0, 0)};
  host.Inputs.Rows = {{Gif("pauses.gif", animation), true}};
  host.Inputs.OutputPath = output;
  host.Inputs.Frames.SkipRepeats = true;
  host.Inputs.Frames.Slideshow = true;

  struct TCase {
    bool AsShown;
    std::vector<std::size_t> Frames;     // the frames that became pages
    std::vector<std::string> Durations;  // their /Dur
  };
  const TCase cases[] = {
      // As stored: 1 and 2 alike (0.1 + 0.2 s), 3 and 4 alike (0.05 + 0.1 s; a delay
      // of 1 shows as 0.1 s), the clear overlay a frame of its own (0.07 s), then 6.
      {false, {0, 2, 4, 5}, {"0.3", "0.15", "0.07", "0.1"}},
      // As shown, the clear overlay shows frame 4 again: 0.15 + 0.07 s.
      {true, {0, 2, 5}, {"0.3", "0.22", "0.1"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.AsShown ? "as shown" : "as stored");
    host.Inputs.AsShown = c.AsShown;
    const TConversionResult result = Run();
    ASSERT_TRUE(result.Written);
    ASSERT_EQ(result.PageCount, static_cast<int>(c.Frames.size()));
    std::vector<RgbImage> expected;
    for (const std::size_t frame : c.Frames) expected.push_back(ExpectedPage(animation, frame == 4 ? 2 : frame));
    if (!c.AsShown) expected[2] = ExpectedPage(animation, 4);  // the overlay's own colours as stored
    EXPECT_EQ(test_support::ImageObjects(output), expected);
    const std::vector<std::string> pages = PageDictionaries(output, result.PageCount);
    for (std::size_t page = 0; page < pages.size(); ++page) {
      EXPECT_NE(pages[page].find("/Dur " + c.Durations[page] + "\n/Trans <<\n/Type /Trans\n/S /R\n>>\n>>"),
                std::string::npos)
          << "page " << page + 1 << ": " << pages[page];
    }
  }
}

// A slideshow opens full screen unless thumbnails are asked for; a still without a
// delay gets a transition but no time, so a viewer waits on it; without the choice
// no page carries either.
TEST_F(ConversionJob, SlideshowTimesPagesAndOpensFullScreen) {
  GifImage still = test_support::SingleFrame(5, 3, 2);
  GifImage timedStill = still;
  timedStill.Frames[0].DelayCentiseconds = 250;
  host.Inputs.Rows = {{Gif("anim.gif", test_support::NoisyAnimation(2, 4, 4, 1)), true},
                      {Gif("still.gif", still), true},
                      {Gif("timed.gif", timedStill), true}};
  host.Inputs.OutputPath = output;
  host.Inputs.Frames.Slideshow = true;
  struct TCase {
    bool Thumbnails;
    const char* PageMode;
  };
  for (const TCase& c : {TCase{false, "/PageMode /FullScreen"}, TCase{true, "/PageMode /UseThumbs"}}) {
    host.Inputs.Thumbnails = c.Thumbnails;
    ASSERT_TRUE(Run().Written);
    const std::string pdf = test_support::ReadFileBytes(output);
    EXPECT_NE(test_support::ObjectValue(pdf, 1).find(c.PageMode), std::string::npos);
    const std::vector<std::string> pages = PageDictionaries(output, 4);
    const char* const durations[] = {"/Dur 0.04\n", "/Dur 0.04\n", nullptr, "/Dur 2.5\n"};
    for (std::size_t page = 0; page < pages.size(); ++page) {
      EXPECT_EQ(pages[page].find("/Dur ") != std::string::npos, durations[page] != nullptr) << pages[page];
      if (durations[page] != nullptr) {
        EXPECT_NE(pages[page].find(durations[page]), std::string::npos) << pages[page];
      }
      EXPECT_NE(pages[page].find("/Trans <<"), std::string::npos) << pages[page];
    }
  }
  host.Inputs.Frames.Slideshow = false;
  host.Inputs.Thumbnails = false;
  ASSERT_TRUE(Run().Written);
  const std::string plain = test_support::ReadFileBytes(output);
  for (const char* key : {"/Dur", "/Trans", "/PageMode"}) EXPECT_EQ(plain.find(key), std::string::npos) << key;
}

// With the dates fixed, two runs give the same bytes, the dates in UTC; omitted,
// the file has none; by the clock, both dates are there.
TEST_F(ConversionJob, DatesFixedOmittedOrByTheClock) {
  host.Inputs.Rows = {{Gif("a.gif", test_support::MixedAnimation()), true}};
  host.Inputs.OutputPath = output;
  host.Inputs.Dates.FixedEpoch = 1700000000;
  ASSERT_TRUE(Run().Written);
  const std::string first = test_support::ReadFileBytes(output);
  ASSERT_TRUE(Run().Written);
  EXPECT_EQ(test_support::ReadFileBytes(output), first);
  EXPECT_NE(test_support::InfoDictionary(output).find("/CreationDate (D:20231114221320)\n/ModDate (D:20231114221320)"),
            std::string::npos)
      << test_support::InfoDictionary(output);

  host.Inputs.Dates.Omit = true;
  ASSERT_TRUE(Run().Written);
  EXPECT_EQ(test_support::ReadFileBytes(output).find("(D:"), std::string::npos);
  EXPECT_EQ(test_support::PdfInfoEntry(output, "CreationDate"), "");

  host.Inputs.Dates = {};
  ASSERT_TRUE(Run().Written);
  EXPECT_NE(test_support::InfoDictionary(output).find("/CreationDate (D:"), std::string::npos);
  EXPECT_NE(test_support::InfoDictionary(output).find("/ModDate (D:"), std::string::npos);
}

// One document per ticked row, written as its frames are done, named after its
// GIF; a row the list selects nothing of is named and gets none; a stop after a
// document leaves it and writes no more; opening after opens the folder.
TEST_F(ConversionJob, EachRowBecomesADocumentOfItsOwn) {
  const std::string pdfs = folder.File("pdfs");
  for (const char* name : {"pdfs", "a", "b"}) std::filesystem::create_directory(folder.File(name));
  const GifImage mixed = test_support::MixedAnimation();
  const GifImage single = test_support::SingleFrame(9, 7, 3);
  host.Inputs.Rows = {{Gif("a/walk.gif", mixed), true},
                      {Gif("b/walk.gif", single), true},
                      {Gif("skipped.gif", single), false},
                      {Gif("WALK.GIF", single), true}};
  host.Inputs.EachFolder = pdfs;
  host.Inputs.OutputPath = output;
  host.Inputs.OpenAfter = true;
  host.Inputs.Frames.Frames = ParseFrameList("2-");

  TConversionResult result = Run();

  ASSERT_TRUE(result.Written);
  ASSERT_EQ(result.Documents.size(), 3U);
  EXPECT_EQ(host.Written, (std::vector<std::pair<std::string, int>>{{pdfs + "/walk.pdf", 2}}));
  EXPECT_EQ(test_support::ImageObjects(pdfs + "/walk.pdf"),
            (std::vector<RgbImage>{ExpectedPage(mixed, 1), ExpectedPage(mixed, 2)}));
  // The two stills have no second frame: named, and no document.
  EXPECT_TRUE(result.Documents[1].NothingSelected);
  EXPECT_EQ(result.Documents[2].Path, pdfs + "/WALK-3.pdf");
  EXPECT_EQ(host.Notes.size(), 4U);
  EXPECT_FALSE(result.NothingSelected);
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_EQ(host.Opened, std::vector<std::string>{pdfs});
  EXPECT_TRUE(host.SaveErrors.empty());

  host.Inputs.Frames = {};
  host.Written.clear();
  host.OnWritten = [this](const std::string&) { host.Stop = true; };
  result = Run();
  EXPECT_TRUE(result.Stopped);
  EXPECT_EQ(host.Written.size(), 1U);
  EXPECT_EQ(test_support::ImageObjects(pdfs + "/walk.pdf"),
            (std::vector<RgbImage>{ExpectedPage(mixed, 0), ExpectedPage(mixed, 1), ExpectedPage(mixed, 2)}));
  EXPECT_FALSE(std::filesystem::exists(pdfs + "/walk-2.pdf"));
}

// Frames that select nothing from any input: an error that says so, nothing
// written, and an existing file as it was.
TEST_F(ConversionJob, FramesThatSelectNothingWriteNothing) {
  test_support::WriteBytes(output, {'k', 'e', 'e', 'p'});
  host.Inputs.Rows = {{Gif("a.gif", test_support::SingleFrame(8, 8, 1)), true},
                      {Gif("b.gif", test_support::MixedAnimation()), true}};
  host.Inputs.OutputPath = output;
  host.Inputs.Frames.Frames = ParseFrameList("4-");

  const TConversionResult result = Run();

  EXPECT_FALSE(result.Written);
  EXPECT_TRUE(result.NothingSelected);
  ASSERT_EQ(host.SaveErrors.size(), 1U);
  EXPECT_EQ(host.SaveErrors[0].Reason, kNothingSelectedText);
  EXPECT_EQ(host.Notes.size(), 2U);
  EXPECT_EQ(test_support::ReadFileBytes(output), "keep");

  host.Inputs.Frames.Frames = {{3, 1}};
  EXPECT_THROW(Run(), EFrameChoiceError);
}

// The check after writing passes on the file as written, frames as shown and
// indexed pages with masks among them, and names the first page and pixel that
// differ once a byte of an image is changed; a change inside deflated data is
// found by zlib.
TEST_F(ConversionJob, VerifyFindsTheFirstPixelThatDiffers) {
  const GifImage tiny = test_support::SingleFrame(5, 6, 4);  // 90 bytes of samples: stored as they are
  const std::string tinyPath = Gif("tiny.gif", tiny);
  host.Inputs.Rows = {{Gif("composed.gif", test_support::ComposedAnimation()), true}, {tinyPath, true}};
  host.Inputs.OutputPath = output;
  host.Inputs.Verify = true;
  for (const bool choices : {false, true}) {
    host.Inputs.AsShown = host.Inputs.KeepPalette = choices;
    host.Verified.clear();
    const TConversionResult result = Run();
    ASSERT_TRUE(result.Written);
    ASSERT_EQ(host.Verified.size(), 1U);
    EXPECT_TRUE(host.Verified[0].second.Passed) << host.Verified[0].second.Text;
    EXPECT_EQ(host.Verified[0].second.Text, "verified: 7 pages, every pixel equal");
    EXPECT_EQ(result.VerifyFailures(), 0);
  }

  host.Inputs.AsShown = host.Inputs.KeepPalette = false;
  host.Inputs.Rows = {{tinyPath, true}};
  const RgbImage pixels = ExpectedPage(tiny, 0);
  host.OnWritten = [](const std::string& path) {
    std::string pdf = test_support::ReadFileBytes(path);
    const std::size_t samples = pdf.find("stream\n", test_support::ObjectOffset(pdf, 7)) + 7;
    pdf[samples + 4] = static_cast<char>(pdf[samples + 4] ^ 0x01);  // the green of pixel (1, 0)
    test_support::WriteBytes(path, std::vector<std::uint8_t>(pdf.begin(), pdf.end()));
  };
  host.Verified.clear();
  TConversionResult result = Run();
  ASSERT_EQ(host.Verified.size(), 1U);
  EXPECT_FALSE(host.Verified[0].second.Passed);
  char expected[8];
  char found[8];
  std::snprintf(expected, sizeof expected, "#%02X%02X%02X", pixels.Pixels[3], pixels.Pixels[4], pixels.Pixels[5]);
  std::snprintf(found, sizeof found, "#%02X%02X%02X", pixels.Pixels[3], pixels.Pixels[4] ^ 1, pixels.Pixels[5]);
  EXPECT_EQ(host.Verified[0].second.Text, "page 1 differs at pixel (1, 0) (x, y from the top left, from 0): the file has " +
                                              std::string(found) + " where frame 1 of " + tinyPath + " has " + expected);
  EXPECT_EQ(result.VerifyFailures(), 1);
  EXPECT_TRUE(result.Written) << "the file stays as written";

  host.Inputs.Rows = {{Gif("noisy.gif", test_support::NoisyAnimation(2, 30, 20, 3)), true}};
  // The last byte of the deflated data belongs to its check value: every pixel
  // comes out as it was, and zlib finds the change.
  host.OnWritten = [](const std::string& path) {
    std::string pdf = test_support::ReadFileBytes(path);
    const std::size_t end = pdf.find("\nendstream", test_support::ObjectOffset(pdf, 10));
    pdf[end - 1] = static_cast<char>(pdf[end - 1] ^ 0x20);
    test_support::WriteBytes(path, std::vector<std::uint8_t>(pdf.begin(), pdf.end()));
  };
  host.Verified.clear();
  result = Run();
  ASSERT_EQ(host.Verified.size(), 1U);
  EXPECT_EQ(host.Verified[0].second.Text,
            "page 2 cannot be read back: object 10: the stream data does not inflate (incorrect data check)");
}

// The check after writing on pages of a layout: several images a page, each
// placed by its matrix, on paper or in a grid, with captions, frame choices, one
// document per GIF and PDF/A. Every file passes as written.
TEST_F(ConversionJob, VerifyReadsLaidOutPages) {
  const std::string pdfs = folder.File("pdfs");
  std::filesystem::create_directory(pdfs);
  host.Inputs.Rows = {{Gif("composed.gif", test_support::ComposedAnimation()), true},
                      {Gif("mixed.gif", test_support::MixedAnimation()), true},
                      {Gif("single.gif", test_support::SingleFrame(30, 20, 6)), true}};
  host.Inputs.OutputPath = output;
  host.Inputs.Verify = true;
  TPageLayout storyboard;
  storyboard.Paper = NamedPapers()[1];
  storyboard.Margin = 20;
  storyboard.Columns = 3;
  storyboard.Rows = 2;
  storyboard.Captions = true;
  TPageLayout print;
  print.Paper = NamedPapers()[3];  // Letter
  print.Fit = TFit::Shrink;
  print.Dpi = 150;
  TPageLayout natural;
  natural.Columns = 2;
  natural.Rows = 2;
  struct TCase {
    const char* Name;
    TPageLayout Layout;
    bool Choices;  // frames as shown, palette kept, frames 2- with repeats skipped
    bool Each;
    bool PdfA;
    std::vector<std::string> Texts;
  };
  const TCase cases[] = {
      {"storyboard", storyboard, false, false, false, {"verified: 2 pages, every pixel equal"}},
      // Frames 2 to 6 of the composed animation, the last a repeat as shown, and
      // frames 2 and 3 of the mixed one: six frames.
      {"storyboard, choices, PDF/A", storyboard, true, false, true, {"verified: 1 page, every pixel equal"}},
      {"letter, shrink, 150 dpi", print, true, false, false, {"verified: 6 pages, every pixel equal"}},
      {"grid, one PDF per GIF", natural, false, true, false,
       {"verified: 2 pages, every pixel equal", "verified: 1 page, every pixel equal",
        "verified: 1 page, every pixel equal"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    host.Inputs.Layout = c.Layout;
    host.Inputs.AsShown = host.Inputs.KeepPalette = c.Choices;
    host.Inputs.Frames = {};
    if (c.Choices) {
      host.Inputs.Frames.Frames = ParseFrameList("2-");
      host.Inputs.Frames.SkipRepeats = true;
    }
    host.Inputs.EachFolder = c.Each ? pdfs : "";
    host.Inputs.PdfA = c.PdfA;
    host.Verified.clear();
    const TConversionResult result = Run();
    ASSERT_TRUE(result.Written);
    std::vector<std::string> texts;
    for (const auto& [path, verified] : host.Verified) texts.push_back(verified.Text);
    EXPECT_EQ(texts, c.Texts);
    EXPECT_EQ(result.VerifyFailures(), 0);
  }
}

// A frame too large for a bitmap of its own (past 64 megapixels) is made row by
// row from the decoder's frame, and checked the same way: decoded again and read
// row by row, without a bitmap of it.
TEST_F(ConversionJob, VerifyReadsAFrameTooLargeForABitmapRowByRow) {
  GifImage large;
  large.ScreenWidth = large.ScreenHeight = 8193;
  large.GlobalPalette = test_support::DistinctPalette(4, 5);
  GifFrame frame;
  frame.Width = frame.Height = 8193;
  // The data ends early: the rest of the frame is palette entry 0.
  frame.Indices = test_support::PatternIndices(8193, 3, 4, 5);
  large.Frames = {frame};
  host.Inputs.Rows = {{Gif("large.gif", large), true}};
  host.Inputs.OutputPath = output;
  host.Inputs.Verify = true;
  const TConversionResult result = Run();
  ASSERT_TRUE(result.Written);
  EXPECT_EQ(result.IncompleteFrames, 1);
  ASSERT_EQ(host.Verified.size(), 1U);
  EXPECT_EQ(host.Verified[0].second.Text, "verified: 1 page, every pixel equal");
}

// A frame that cannot be decoded again, because its file changed after writing,
// ends the check at its page, named, with the pages before it checked: frames
// shown on the animation's screen and frames as stored.
TEST_F(ConversionJob, VerifyNamesAFrameThatCannotBeDecodedAgain) {
  const std::string path = Gif("anim.gif", test_support::NoisyAnimation(4, 9, 7, 2));
  host.Inputs.Rows = {{path, true}};
  host.Inputs.OutputPath = output;
  host.Inputs.Verify = true;
  struct TCase {
    bool AsShown;
    bool Removed;  // else the file now holds two frames
    std::string Start;
  };
  const TCase cases[] = {
      {true, false, "frame 3 of " + path + " cannot be decoded again: " + path + " has 2 frames now to check page 3"},
      {false, false, "frame 3 of " + path + " cannot be decoded again: " + path + " has 2 frames now to check page 3"},
      {true, true, "frame 1 of " + path + " cannot be decoded again: "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.AsShown ? "as shown" : "as stored") + (c.Removed ? ", removed" : ", shortened"));
    Gif("anim.gif", test_support::NoisyAnimation(4, 9, 7, 2));
    host.Inputs.AsShown = c.AsShown;
    host.OnWritten = [&](const std::string&) {
      if (c.Removed) {
        std::filesystem::remove(path);
      } else {
        Gif("anim.gif", test_support::NoisyAnimation(2, 9, 7, 2));
      }
    };
    host.Verified.clear();
    const TConversionResult result = Run();
    ASSERT_TRUE(result.Written);
    ASSERT_EQ(host.Verified.size(), 1U);
    EXPECT_FALSE(host.Verified[0].second.Passed);
    EXPECT_EQ(host.Verified[0].second.Text.rfind(c.Start, 0), 0U) << host.Verified[0].second.Text;
    EXPECT_EQ(result.VerifyFailures(), 1);
  }
}

// On a grid page the check names the frame an image shows and where it belongs:
// an image moved by its matrix, and a changed pixel of the second cell's frame.
TEST_F(ConversionJob, VerifyNamesTheFrameOfAGridCell) {
  // 90 bytes of samples a frame, and two cells' content: stored as they are.
  const GifImage first = test_support::SingleFrame(5, 6, 4);
  const GifImage second = test_support::SingleFrame(5, 6, 5);
  const std::string secondPath = Gif("b.gif", second);
  host.Inputs.Rows = {{Gif("a.gif", first), true}, {secondPath, true}};
  host.Inputs.OutputPath = output;
  host.Inputs.Verify = true;
  host.Inputs.Layout.Columns = 2;
  host.Inputs.Layout.Rows = 1;
  const auto change = [](const std::string& from, const std::string& to) {
    return [from, to](const std::string& path) {
      std::string pdf = test_support::ReadFileBytes(path);
      const std::size_t at = pdf.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      pdf.replace(at, from.size(), to);
      test_support::WriteBytes(path, std::vector<std::uint8_t>(pdf.begin(), pdf.end()));
    };
  };
  host.OnWritten = change("5 0 0 6 11 0 cm", "5 0 0 6 12 0 cm");
  Run();
  ASSERT_EQ(host.Verified.size(), 1U);
  EXPECT_EQ(host.Verified[0].second.Text, "page 1 draws frame 1 of " + secondPath +
                                              " with the matrix [5 0 0 6 12 0] where it belongs in 5 x 6 units at (11, 0)");

  // The second image's samples: its first pixel's red.
  host.OnWritten = [](const std::string& path) {
    std::string pdf = test_support::ReadFileBytes(path);
    std::vector<int> images;
    for (const int number : test_support::ObjectNumbers(pdf)) {
      if (test_support::ObjectValue(pdf, number).find("/Subtype /Image") != std::string::npos) images.push_back(number);
    }
    ASSERT_EQ(images.size(), 2U);
    const std::size_t samples = pdf.find("stream\n", test_support::ObjectOffset(pdf, images[1])) + 7;
    pdf[samples] = static_cast<char>(pdf[samples] ^ 0x80);
    test_support::WriteBytes(path, std::vector<std::uint8_t>(pdf.begin(), pdf.end()));
  };
  host.Verified.clear();
  const TConversionResult result = Run();
  ASSERT_EQ(host.Verified.size(), 1U);
  const std::string& text = host.Verified[0].second.Text;
  EXPECT_EQ(text.rfind("page 1 differs at pixel (0, 0) (x, y from the top left, from 0): the file has #", 0), 0U)
      << text;
  EXPECT_NE(text.find(" where frame 1 of " + secondPath + " has #"), std::string::npos) << text;
  EXPECT_EQ(result.VerifyFailures(), 1);
}

}  // namespace
}  // namespace tarnwell::jobs
