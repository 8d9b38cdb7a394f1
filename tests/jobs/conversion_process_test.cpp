// The conversion job end to end: real GIF files, the real image source and engine,
// and the written PDF read back by qpdf, poppler and our own stream inflation.
#include "jobs/conversion_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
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
// also leaves these past the table, black.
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
    ASSERT_TRUE(Run().Written);
    EXPECT_EQ(test_support::RenderPagesMuPdf(host.Inputs.OutputPath), (std::vector<RgbImage>{first, asShown ? shown : stored}));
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
};

void PrintTo(const StopCase& stop, std::ostream* out) { *out << stop.Name; }

class ConversionStop : public ConversionJob, public ::testing::WithParamInterface<StopCase> {};

// A stop during the first frame of the first row takes effect before its next
// frame; a stop during the last frame of the last row is seen just before writing.
// Neither writes anything.
TEST_P(ConversionStop, WritesNothingAndKeepsTheExistingFile) {
  const std::vector<std::uint8_t> previous = {'%', 'P', 'D', 'F', ' ', 'o', 'l', 'd'};
  test_support::WriteBytes(output, previous);
  host.Inputs.Rows = {{Gif("a.gif", test_support::MixedAnimation()), true},
                      {Gif("b.gif", test_support::SingleFrame(8, 8, 2)), true},
                      {Gif("c.gif", test_support::SingleFrame(8, 8, 3)), true}};
  host.Inputs.OutputPath = output;
  host.Inputs.OpenAfter = true;
  host.Inputs.AsShown = host.Inputs.KeepPalette = GetParam().Choices;
  host.OnPageStatus = [this](const TPageStatus&) {
    if (static_cast<int>(host.Statuses.size()) == GetParam().StopAtStatus) {
      host.Stop = true;
    }
  };

  const TConversionResult result = Run();

  EXPECT_TRUE(result.Stopped);
  EXPECT_FALSE(result.Written);
  EXPECT_EQ(host.Statuses.size(), GetParam().StatusesSeen);
  EXPECT_EQ(result.PageCount, static_cast<int>(GetParam().StatusesSeen));
  EXPECT_TRUE(host.SaveErrors.empty());
  EXPECT_TRUE(host.Opened.empty());
  EXPECT_EQ(host.OutlineCalls(),
            (std::vector<std::string>{"ReadInputs", "UpdatePreviewHint", "EnterBusyState",
                                      "LeaveBusyState", "UpdatePreviewHint"}));
  const std::string kept = test_support::ReadFileBytes(output);
  EXPECT_EQ(std::vector<std::uint8_t>(kept.begin(), kept.end()), previous);
}

INSTANTIATE_TEST_SUITE_P(Moments, ConversionStop,
                         ::testing::Values(StopCase{"DuringFirstRow", 1, 1},
                                           StopCase{"BeforeWriting", 5, 5},
                                           StopCase{"DuringFirstRowWithBothChoices", 1, 1, true}),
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

}  // namespace
}  // namespace tarnwell::jobs
