// The document settings' choices from the window to the written files: each
// combination of the Pages and Frames tabs and the output choices, One PDF per
// GIF included, writes what tarnwell-convert writes with the same options (what
// differs from run to run apart, unless the dates are fixed or left out); what
// the job says of a run that still does what was asked; what the check after
// writing finds; and what Start refuses, before anything is asked or written.
#include "window_fixture.h"

#include "pdf_probe.h"

#include <QTabBar>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace {

using tarnwell::test_support::WaitForUi;
using tarnwell::ui::TMessageKind;
using tarnwell::ui::TMessageRequest;
using tarnwell::ui::TPlacement;
namespace fs = std::filesystem;

// The Pages tab as a person sets it: the unit first, then the other values.
struct TPages {
  const char* Unit = "mm";
  const char* Paper = "Frame size";
  double Width = 0;  // of a Custom... paper, in Unit; 0: left as it is
  double Height = 0;
  const char* Orientation = "Auto";
  const char* Fit = "Into";
  double Margin = 0;  // in Unit
  int Dpi = 72;
  int Columns = 1;
  int Rows = 1;
  bool Captions = false;
};

// The Output tab's choices (but One PDF per GIF, which has tests of its own).
struct TOutputChoices {
  bool AsShown = false;
  bool Palette = false;
  bool PdfA = false;
  bool NoDate = false;
  bool Slideshow = false;
  bool Verify = false;
};

// The Frames tab.
struct TFrames {
  const char* List = "";
  int Every = 1;
  bool FirstOnly = false;
  bool SkipRepeats = false;
};

// Three frames of noise, the second the first again, with times of their own.
tarnwell::test_support::GifImage RepeatedFrames() {
  tarnwell::test_support::GifImage image = tarnwell::test_support::NoisyAnimation(3, 16, 12, 9);
  image.Frames[1].Indices = image.Frames[0].Indices;
  for (int i = 0; i < 3; ++i) {
    image.Frames[static_cast<std::size_t>(i)].DelayCentiseconds = 20 * (i + 1);
  }
  return image;
}

class WindowChoices : public WindowJobsTest {
 protected:
  void SetUp() override {
    WindowJobsTest::SetUp();
    a_ = Gif("a anim.gif", tarnwell::test_support::MixedAnimation());
    b_ = Gif("b single.GIF", tarnwell::test_support::SingleFrame(120, 80, 2));
    c_ = Gif("c noisy.gif", tarnwell::test_support::NoisyAnimation(2, 30, 20, 5));
    d_ = Gif("d repeats.gif", RepeatedFrames());
    output_ = Folder.File("Ausgabe ü.pdf");
  }

  void SetPages(const TPages& pages) {
    sComboBoxUnit()->setCurrentText(QString::fromLatin1(pages.Unit));
    sComboBoxPaper()->setCurrentText(QString::fromLatin1(pages.Paper));
    if (pages.Width > 0) {
      sSpinEditPaperWidth()->setValue(pages.Width);
      sSpinEditPaperHeight()->setValue(pages.Height);
    }
    sComboBoxOrientation()->setCurrentText(QString::fromLatin1(pages.Orientation));
    sComboBoxFit()->setCurrentText(QString::fromLatin1(pages.Fit));
    sSpinEditMargin()->setValue(pages.Margin);
    sSpinEditDpi()->setValue(pages.Dpi);
    sSpinEditColumns()->setValue(pages.Columns);
    sSpinEditRows()->setValue(pages.Rows);
    if (sCheckBoxCaptions()->isChecked() != pages.Captions) {
      sCheckBoxCaptions()->click();
    }
  }

  void SetOutputChoices(const TOutputChoices& choices) {
    const std::pair<QAbstractButton*, bool> boxes[] = {
        {sCheckBoxFramesAsShown(), choices.AsShown}, {sCheckBoxKeepPalette(), choices.Palette},
        {sCheckBoxPdfA(), choices.PdfA},             {sCheckBoxNoDate(), choices.NoDate},
        {sCheckBoxSlideshow(), choices.Slideshow},   {sCheckBoxVerify(), choices.Verify}};
    for (const auto& [box, checked] : boxes) {
      if (box->isChecked() != checked) {
        box->click();
      }
    }
  }

  void SetFrames(const TFrames& frames) {
    sEditFrames()->setText(QString::fromLatin1(frames.List));
    sSpinEditEvery()->setValue(frames.Every);
    if (sCheckBoxFirstFrame()->isChecked() != frames.FirstOnly) {
      sCheckBoxFirstFrame()->click();
    }
    if (sCheckBoxSkipRepeats()->isChecked() != frames.SkipRepeats) {
      sCheckBoxSkipRepeats()->click();
    }
  }

  void ConvertWithStart() {
    sBitBtnStart()->click();
    ASSERT_TRUE(WaitForJobEnd());
  }

  QStringList MessagesOf(TMessageKind kind) const {
    QStringList texts;
    for (const TMessageRequest& m : Messages) {
      if (m.Kind == kind) {
        texts << m.Text;
      }
    }
    return texts;
  }

  // The four GIF files after `options`, as tarnwell-convert takes them.
  std::vector<std::string> WithInputs(std::vector<std::string> options) const {
    options.insert(options.end(), {a_, b_, c_, d_});
    return options;
  }

  std::string a_, b_, c_, d_, output_;
};

struct TChoicesCase {
  const char* Name;
  TPages Pages;
  TOutputChoices Output;
  // The same choices as tarnwell-convert's options.
  std::vector<std::string> Options;
  TFrames Frames = {};
};

void PrintTo(const TChoicesCase& c, std::ostream* os) { *os << c.Name; }

class WindowChoicesBytes : public WindowChoices, public ::testing::WithParamInterface<TChoicesCase> {};

// The window's choices reach the job as the command line's options do: the same
// bytes. The four files: an animation of frames of several sizes, a 120 x 80
// still, two noisy frames, three frames whose second repeats the first.
TEST_P(WindowChoicesBytes, AreTheCommandLinesOptions) {
  const TChoicesCase& c = GetParam();
  AddRows({a_, b_, c_, d_});
  SetPages(c.Pages);
  SetFrames(c.Frames);
  SetOutputChoices(c.Output);
  SetOutput(output_);
  ConvertWithStart();

  // At most a notice of frames a list does not reach in a file: no warning, no error.
  for (const TMessageRequest& m : Messages) {
    EXPECT_EQ(m.Kind, TMessageKind::Information) << m.Text.toStdString();
  }
  EXPECT_TRUE(tarnwell::test_support::QpdfCheckClean(output_));
  ExpectTheConverterWritesTheSame(output_, WithInputs(c.Options));
  if (c.Output.Verify) {
    EXPECT_TRUE(sLabelVerified()->isVisible());
    EXPECT_TRUE(sLabelVerified()->text().startsWith(QStringLiteral("verified: ")) &&
                sLabelVerified()->text().endsWith(QStringLiteral(" pages, every pixel equal")))
        << sLabelVerified()->text().toStdString();
  } else {
    EXPECT_FALSE(sLabelVerified()->isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, WindowChoicesBytes,
    ::testing::Values(
        TChoicesCase{"A4", {.Paper = "A4"}, {}, {"--page-size", "A4"}},
        TChoicesCase{"LetterLandscapeShrinkWithAMarginInInches",
                     {.Unit = "in", .Paper = "Letter", .Orientation = "Landscape", .Fit = "Shrink", .Margin = 0.5},
                     {},
                     {"--page-size", "letter", "--orientation", "landscape", "--fit", "shrink", "--margin", "0.5in"}},
        TChoicesCase{"CustomPaperInCentimetresPortrait",
                     {.Unit = "cm", .Paper = "Custom...", .Width = 21, .Height = 29.7, .Orientation = "Portrait",
                      .Margin = 1.5},
                     {},
                     {"--page-size", "21x29.7cm", "--orientation", "portrait", "--margin", "1.5cm"}},
        TChoicesCase{"MarginAndResolutionWithoutPaper",
                     {.Unit = "pt", .Margin = 12, .Dpi = 144},
                     {},
                     {"--margin", "12", "--dpi", "144"}},
        TChoicesCase{"GridWithCaptionsWithoutPaper",
                     {.Columns = 3, .Rows = 2, .Captions = true},
                     {},
                     {"--grid", "3x2", "--captions"}},
        TChoicesCase{"GridOnPaperAtThreeHundredDpi",
                     {.Paper = "A5", .Margin = 10, .Dpi = 300, .Columns = 2, .Rows = 2, .Captions = true},
                     {.AsShown = true},
                     {"--page-size", "a5", "--margin", "10mm", "--dpi", "300", "--grid", "2x2", "--captions",
                      "--as-shown"}},
        TChoicesCase{"OneColumnOfFrames", {.Paper = "B5", .Columns = 1, .Rows = 3}, {}, {"--page-size", "b5", "--grid", "1x3"}},
        TChoicesCase{"PdfA", {}, {.PdfA = true}, {"--pdfa"}},
        TChoicesCase{"PdfAWithEveryOtherChoice",
                     {.Paper = "Tabloid", .Fit = "Shrink", .Columns = 2, .Rows = 3, .Captions = true},
                     {.AsShown = true, .Palette = true, .PdfA = true, .Slideshow = true},
                     {"--pdfa", "--page-size", "tabloid", "--fit", "shrink", "--grid", "2x3", "--captions",
                      "--as-shown", "--palette", "--slideshow", "--frames", "2-", "--skip-repeats"},
                     {.List = "2-", .SkipRepeats = true}},
        TChoicesCase{"AFrameList", {}, {}, {"--frames", "1,3-"}, {.List = "1,3-"}},
        TChoicesCase{"EverySecondFrame", {}, {}, {"--frames", "2-", "--every", "2"}, {.List = " 2- ", .Every = 2}},
        TChoicesCase{"FirstFrameOnly", {}, {}, {"--first"}, {.List = "7", .Every = 3, .FirstOnly = true}},
        TChoicesCase{"RepeatsSkippedInASlideshow", {}, {.Slideshow = true}, {"--skip-repeats", "--slideshow"},
                     {.SkipRepeats = true}},
        TChoicesCase{"SlideshowOfAGridAsShown",
                     {.Columns = 2},
                     {.AsShown = true, .Slideshow = true},
                     {"--grid", "2x1", "--as-shown", "--slideshow"}},
        TChoicesCase{"WithoutDates", {}, {.NoDate = true}, {"--no-date"}},
        TChoicesCase{"VerifiedAfterWriting",
                     {.Paper = "A5", .Columns = 2, .Rows = 2},
                     {.AsShown = true, .Palette = true, .Verify = true},
                     {"--page-size", "A5", "--grid", "2x2", "--as-shown", "--palette", "--verify"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Frames larger than the page with the fit "none": the job says so once, in an
// information box over the window once it has ended, and writes the pages as
// the command line does.
TEST_F(WindowChoices, FramesReachingPastThePageAreSaidOnce) {
  AddRows({a_, b_, c_, d_});
  SetPages({.Paper = "Custom...", .Width = 30, .Height = 30, .Fit = "None"});
  SetOutput(output_);
  ConvertWithStart();

  ASSERT_EQ(Messages.size(), 1U);
  EXPECT_EQ(Messages[0].Kind, TMessageKind::Information);
  EXPECT_EQ(Messages[0].Buttons, tarnwell::ui::TButtons::Ok);
  EXPECT_EQ(Messages[0].Placement, TPlacement::CenterOnMainWindow);
  EXPECT_TRUE(Messages[0].Text.startsWith(QStringLiteral("Frames larger than the page reach past its edges")))
      << Messages[0].Text.toStdString();
  EXPECT_TRUE(Messages[0].Text.contains(QString::fromStdString(b_))) << "names the first such frame's file";
  EXPECT_EQ(Opened, std::vector<std::string>{output_});
  ExpectTheConverterWritesTheSame(output_, WithInputs({"--page-size", "30x30mm", "--fit", "none"}));
}

// Sets a variable of the environment for as long as it lives.
class TEnvironmentVariable {
 public:
  TEnvironmentVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    setenv(name, value.c_str(), 1);
  }
  ~TEnvironmentVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  TEnvironmentVariable(const TEnvironmentVariable&) = delete;
  TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

struct TRefusalCase {
  const char* Name;
  TPages Pages;
  TOutputChoices Output;
  const char* Title;
  // Captions find no font: the data folders hold none.
  bool NoFonts;
  // What the warning begins with, and what it then says.
  const char* Begins;
  const char* Says;
  int Tab;  // brought to the front (or left there)
  const char* FrameList = "";
  // SOURCE_DATE_EPOCH's value; null: not set.
  const char* SourceDateEpoch = nullptr;
};

void PrintTo(const TRefusalCase& c, std::ostream* os) { *os << c.Name; }

class WindowChoicesRefused : public WindowChoices, public ::testing::WithParamInterface<TRefusalCase> {};

// What the command line refuses as a usage error, Start refuses with a warning
// that says why, before the question about the file already there; nothing
// starts, the file stays, and the tab that holds the cause comes to the front.
TEST_P(WindowChoicesRefused, WithAWarningThatSaysWhy) {
  const TRefusalCase& c = GetParam();
  AddRows({a_, b_});
  tarnwell::test_support::WriteBytes(output_, {'o', 'l', 'd'});
  SetPages(c.Pages);
  SetOutputChoices(c.Output);
  SetFrames({.List = c.FrameList});
  sEditTextTitle()->insert(QString::fromUtf8(c.Title));  // as pasted: typing takes no control character
  SetOutput(output_);
  std::optional<TEnvironmentVariable> epoch;
  if (c.SourceDateEpoch != nullptr) {
    epoch.emplace("SOURCE_DATE_EPOCH", c.SourceDateEpoch);
  }
  std::optional<TEnvironmentVariable> dataHome;
  std::optional<TEnvironmentVariable> dataDirs;
  if (c.NoFonts) {
    fs::create_directories(Folder.Path() / "no fonts");
    dataHome.emplace("XDG_DATA_HOME", Folder.File("no fonts"));
    dataDirs.emplace("XDG_DATA_DIRS", Folder.File("no fonts"));
  }
  sBitBtnStart()->click();

  ASSERT_EQ(Messages.size(), 1U);
  EXPECT_EQ(Messages[0].Kind, TMessageKind::Warning);
  EXPECT_EQ(Messages[0].Buttons, tarnwell::ui::TButtons::Ok);
  EXPECT_TRUE(Messages[0].Text.startsWith(QString::fromUtf8(c.Begins))) << Messages[0].Text.toStdString();
  EXPECT_TRUE(Messages[0].Text.contains(QString::fromUtf8(c.Says))) << Messages[0].Text.toStdString();
  EXPECT_FALSE(Inside().JobRunning());
  EXPECT_EQ(sBitBtnStart()->text(), QStringLiteral("Start"));
  EXPECT_EQ(tarnwell::test_support::ReadFileBytes(output_), "old");
  EXPECT_EQ(sPageControlSettings()->currentIndex(), c.Tab);
}

INSTANTIATE_TEST_SUITE_P(
    Causes, WindowChoicesRefused,
    ::testing::Values(
        TRefusalCase{"AMarginThatLeavesNoRoom", {.Paper = "A5", .Margin = 100}, {}, "", false,
                     "Cannot lay out the pages: a margin of 283.46 pt", "leaves no room for frames on A5", 1},
        TRefusalCase{"AGridWithCaptionsThatLeavesNoRoom",
                     {.Paper = "Custom...", .Width = 30, .Height = 30, .Columns = 10, .Rows = 10, .Captions = true},
                     {},
                     "",
                     false,
                     "Cannot lay out the pages: a margin of 0 pt and a grid of 10 x 10 with captions",
                     "leave no room for frames on 85.04 x 85.04 pt",
                     1},
        TRefusalCase{"CaptionsWithoutAFont", {.Columns = 2, .Captions = true}, {}, "", true,
                     "Cannot draw the captions: no font", "DejaVu Sans (Debian package fonts-dejavu-core)", 1},
        TRefusalCase{"APdfATitleWithAControlCharacter", {}, {.PdfA = true}, "Bell \x07 rings", false,
                     "Cannot make a PDF/A document: the Title text holds the control character U+0007", "", 0},
        TRefusalCase{"AFrameRangeThatRunsBackwards", {}, {}, "", false,
                     "Cannot choose the frames: the range 3-1 runs backwards.", "", 2, "1,3-1"},
        TRefusalCase{"FrameZero", {}, {}, "", false, "Cannot choose the frames: frame 0", "counted from 1", 2, "0-2"},
        TRefusalCase{"ASourceDateEpochThatIsNoDate", {}, {.NoDate = true}, "", false,
                     "Cannot date the documents: invalid SOURCE_DATE_EPOCH: \"1.5\" is not a whole number", "", 0,
                     "", "1.5"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A margin that leaves no room is shown as soon as it is set: a warning sign
// beside the Pages tab's controls and on the tab, with the reason as their hint,
// and gone once there is room again. Start then puts the focus on the margin.
TEST_F(WindowChoices, ALackOfRoomIsShownWhereItArises) {
  sPageControlSettings()->setCurrentWidget(sTabSheetPages());
  SetPages({.Paper = "A5", .Margin = 100});
  const int pagesTab = sPageControlSettings()->indexOf(sTabSheetPages());
  EXPECT_TRUE(sLabelPagesProblem()->isVisible());
  const QString reason = sLabelPagesProblem()->toolTip();
  EXPECT_TRUE(reason.startsWith(QStringLiteral("A margin of 283.46 pt leaves no room for frames on A5")))
      << reason.toStdString();
  EXPECT_EQ(sLabelPagesProblem()->accessibleName(), reason);
  EXPECT_EQ(sPageControlSettings()->tabToolTip(pagesTab), reason);
  EXPECT_FALSE(sPageControlSettings()->tabIcon(pagesTab).isNull());
  EXPECT_TRUE(sSpinEditMargin()->toolTip().contains(reason.toHtmlEscaped()));

  AddRows({b_});
  SetOutput(output_);
  sCheckBoxThumbnails()->setFocus();
  sPageControlSettings()->setCurrentWidget(sTabSheetProperties());
  sBitBtnStart()->click();
  EXPECT_EQ(sPageControlSettings()->currentWidget(), sTabSheetPages());
  EXPECT_TRUE(WaitForUi([&] { return sSpinEditMargin()->hasFocus(); }));

  sSpinEditMargin()->setValue(10);
  EXPECT_FALSE(sLabelPagesProblem()->isVisible());
  EXPECT_TRUE(sPageControlSettings()->tabIcon(pagesTab).isNull());
  EXPECT_TRUE(sPageControlSettings()->tabToolTip(pagesTab).isEmpty());
}

// Under SOURCE_DATE_EPOCH the window's documents are dated as the command
// line's are, so the bytes are the same without anything set aside: a PDF/A
// file's identifier is made from its content then.
TEST_F(WindowChoices, UnderSourceDateEpochTheBytesAreTheCommandLinesWhole) {
  const TEnvironmentVariable epoch("SOURCE_DATE_EPOCH", "1700000000");
  AddRows({a_, b_, c_, d_});
  SetPages({.Paper = "A4", .Columns = 2, .Captions = true});
  SetOutputChoices({.PdfA = true, .Slideshow = true});
  SetOutput(output_);
  ConvertWithStart();

  ASSERT_TRUE(Messages.empty());
  const std::string pdf = tarnwell::test_support::ReadFileBytes(output_);
  EXPECT_EQ(pdf, ConverterWrites(WithInputs({"--page-size", "A4", "--grid", "2x1", "--captions", "--pdfa",
                                             "--slideshow"})));
  EXPECT_NE(pdf.find("(D:20231114221320"), std::string::npos) << "the fixed moment, in UTC";
}

// What the frame list does not reach of several files is said of each, in one
// information box once the job has ended, not one box a file.
TEST_F(WindowChoices, NoticesOfARunComeTogetherOnceItHasEnded) {
  AddRows({a_, b_, c_, d_});
  SetFrames({.List = "2,3"});
  SetOutput(output_);
  bool idleWhenShown = false;
  OnMessage = [&](const TMessageRequest&) {
    idleWhenShown = !Inside().IsConverting() && sBitBtnStart()->text() == QStringLiteral("Start");
    return tarnwell::ui::TAnswer::Ok;
  };
  ConvertWithStart();

  ASSERT_EQ(Messages.size(), 1U);
  EXPECT_TRUE(idleWhenShown);
  EXPECT_EQ(Messages[0].Kind, TMessageKind::Information);
  const QStringList lines = Messages[0].Text.split(QStringLiteral("\r\n"));
  ASSERT_EQ(lines.size(), 2) << Messages[0].Text.toStdString();
  EXPECT_TRUE(lines[0].startsWith(QString::fromStdString(b_))) << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith(QString::fromStdString(c_))) << lines[1].toStdString();
  ExpectTheConverterWritesTheSame(output_, WithInputs({"--frames", "2,3"}));
}

// A file changed between its writing and its reading back: the check names the
// first pixel that differs, in an error box and, once the job has ended, on the
// status line.
TEST_F(WindowChoices, ACheckAfterWritingThatFindsADifferenceSaysWhere) {
  // Small enough for its samples to be written as they are, not deflated.
  AddRows({Gif("tiny.gif", tarnwell::test_support::SingleFrame(5, 6, 4))});
  SetOutputChoices({.Verify = true});
  SetOutput(output_);
  FollowEveryReport();
  bool changed = false;
  OnStatusShown = [&](const tarnwell::test_support::TStatusShown& shown) {
    if (!shown.Text.startsWith(QStringLiteral("Verifying ")) || changed) {
      return;
    }
    // Written whole, not yet read back: the first sample of the one image changes.
    std::string pdf = tarnwell::test_support::ReadFileBytes(output_);
    const std::size_t image = pdf.find("/Subtype /Image");
    ASSERT_NE(image, std::string::npos);
    const std::size_t samples = pdf.find("stream\n", image) + 7;
    pdf[samples + 5] = static_cast<char>(pdf[samples + 5] ^ 0x40);  // the blue of pixel (1, 0)
    tarnwell::test_support::WriteBytes(output_, std::vector<std::uint8_t>(pdf.begin(), pdf.end()));
    changed = true;
  };
  ConvertWithStart();

  ASSERT_TRUE(changed);
  ASSERT_EQ(MessagesOf(TMessageKind::Error).size(), 1U);
  const QString box = MessagesOf(TMessageKind::Error).front();
  EXPECT_TRUE(box.startsWith(QStringLiteral("Reading ") + QString::fromStdString(output_) +
                             QStringLiteral(" back found it unlike its frames:\r\n\r\npage 1 differs at pixel (1, 0)")))
      << box.toStdString();
  EXPECT_TRUE(sLabelVerified()->isVisible());
  EXPECT_TRUE(sLabelVerified()->text().startsWith(QStringLiteral("page 1 differs at pixel")))
      << sLabelVerified()->text().toStdString();
}

// ---- One PDF per GIF ----

class WindowEachGif : public WindowChoices {
 protected:
  void SetUp() override {
    WindowChoices::SetUp();
    for (const char* folder : {"pdfs", "from converter", "other"}) {
      fs::create_directories(Folder.Path() / folder);
    }
    pdfs_ = Folder.File("pdfs");
    // The same name as a_'s, from another folder.
    again_ = Gif("other/a anim.gif", tarnwell::test_support::SingleFrame(40, 30, 3));
  }

  // The files in `folder`: name and bytes.
  static std::map<std::string, std::string> FilesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      files[entry.path().filename().string()] = tarnwell::test_support::ReadFileBytes(entry.path().string());
    }
    return files;
  }

  void ChooseOnePdfPerGif(const std::string& folder) {
    if (!sCheckBoxEach()->isChecked()) {
      sCheckBoxEach()->click();
    }
    SetOutput(folder);
  }

  std::string pdfs_, again_;
};

// Each ticked row becomes a PDF of its own in the folder, named after its GIF
// (a name taken already gets a number), as tarnwell-convert --each writes them;
// the progress counts the files, and the folder is opened at the end.
TEST_F(WindowEachGif, WritesAFileForEachTickedRowAsTheCommandLineDoes) {
  AddRows({a_, b_, again_, c_});
  Inside().ImageList().Model().SetTicked(3, false);
  ChooseOnePdfPerGif(pdfs_);
  SetFrames({.List = "1-2"});
  FollowEveryReport();
  ConvertWithStart();

  EXPECT_TRUE(Messages.empty()) << Messages.front().Text.toStdString();
  const std::map<std::string, std::string> written = FilesIn(pdfs_);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : written) {
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a anim-2.pdf", "a anim.pdf", "b single.pdf"}));
  EXPECT_EQ(ProgressValues, (std::vector<int>{33, 67, 100, 0})) << "by file";
  EXPECT_EQ(Opened, std::vector<std::string>{pdfs_});

  ConverterWrites({"--each", Folder.File("from converter"), "--frames", "1-2", a_, b_, again_});
  const std::map<std::string, std::string> fromConverter = FilesIn(Folder.File("from converter"));
  ASSERT_EQ(fromConverter.size(), written.size());
  for (const auto& [name, bytes] : written) {
    SCOPED_TRACE(name);
    ASSERT_EQ(fromConverter.count(name), 1U);
    EXPECT_EQ(tarnwell::test_support::WithoutMoments(bytes),
              tarnwell::test_support::WithoutMoments(fromConverter.at(name)));
  }
}

// PDF/A without dates, each file checked after writing: every file has the
// command line's bytes whole (its identifier made from its content), and the
// status line sums up what the checks found.
TEST_F(WindowEachGif, ArchivedUndatedAndVerifiedFilesAreTheCommandLinesWhole) {
  AddRows({a_, d_});
  ChooseOnePdfPerGif(pdfs_);
  SetFrames({.SkipRepeats = true});
  SetOutputChoices({.PdfA = true, .NoDate = true, .Slideshow = true, .Verify = true});
  ConvertWithStart();

  EXPECT_TRUE(Messages.empty()) << Messages.front().Text.toStdString();
  ConverterWrites({"--each", Folder.File("from converter"), "--pdfa", "--no-date", "--slideshow", "--skip-repeats",
                   "--verify", a_, d_});
  const std::map<std::string, std::string> written = FilesIn(pdfs_);
  EXPECT_EQ(written, FilesIn(Folder.File("from converter")));
  EXPECT_EQ(written.size(), 2U);
  EXPECT_TRUE(sLabelVerified()->isVisible());
  EXPECT_TRUE(sLabelVerified()->text().startsWith(QStringLiteral("verified: 2 files, ")) &&
              sLabelVerified()->text().endsWith(QStringLiteral(" pages, every pixel equal")))
      << sLabelVerified()->text().toStdString();
}

struct TReplaceCase {
  const char* Name;
  std::vector<const char*> There;  // files in the folder before Start
  tarnwell::ui::TAnswer Answer;
};

void PrintTo(const TReplaceCase& c, std::ostream* os) { *os << c.Name; }

class WindowEachGifReplacing : public WindowEachGif, public ::testing::WithParamInterface<TReplaceCase> {};

// Files of the names about to be written are asked about, as one file is: No
// leaves everything as it was and starts nothing, Yes replaces them.
TEST_P(WindowEachGifReplacing, AsksBeforeReplacingFilesThere) {
  const TReplaceCase& c = GetParam();
  for (const char* name : c.There) {
    tarnwell::test_support::WriteBytes(fs::path(pdfs_) / name, {'o', 'l', 'd'});
  }
  AddRows({a_, b_, again_});
  ChooseOnePdfPerGif(pdfs_);
  OnMessage = [&](const TMessageRequest&) { return c.Answer; };
  ConvertWithStart();

  ASSERT_FALSE(Messages.empty());
  EXPECT_EQ(Messages[0].Kind, TMessageKind::Confirmation);
  const QString folder = QString::fromStdString(pdfs_) + QLatin1Char('/');
  if (c.There.size() == 1) {
    EXPECT_EQ(Messages[0].Text,
              folder + QString::fromLatin1(c.There[0]) + QStringLiteral(" already exists.\r\nDo you want to replace it?"));
  } else {
    EXPECT_EQ(Messages[0].Text, QStringLiteral("%1 files already exist:\r\n%2a anim.pdf\r\n%2a anim-2.pdf\r\n"
                                               "Do you want to replace them?")
                                    .arg(c.There.size())
                                    .arg(folder));
  }
  for (const char* name : c.There) {
    const std::string bytes = tarnwell::test_support::ReadFileBytes((fs::path(pdfs_) / name).string());
    EXPECT_EQ(bytes == "old", c.Answer == tarnwell::ui::TAnswer::No) << name;
  }
  EXPECT_EQ(FilesIn(pdfs_).size(), c.Answer == tarnwell::ui::TAnswer::No ? c.There.size() : 3U);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WindowEachGifReplacing,
    ::testing::Values(TReplaceCase{"OneThereNo", {"b single.pdf"}, tarnwell::ui::TAnswer::No},
                      TReplaceCase{"OneThereYes", {"b single.pdf"}, tarnwell::ui::TAnswer::Yes},
                      TReplaceCase{"TwoThereNo", {"a anim.pdf", "a anim-2.pdf"}, tarnwell::ui::TAnswer::No},
                      TReplaceCase{"TwoThereYes", {"a anim.pdf", "a anim-2.pdf"}, tarnwell::ui::TAnswer::Yes}),
    [](const auto& info) { return std::string(info.param.Name); });

// One PDF per GIF makes the output a folder: the group says so, the edit's
// button picks folders, and each way keeps its own path. Start wants a folder
// that is there.
TEST_F(WindowEachGif, TheOutputBecomesAFolderAndBackAgain) {
  AddRows({b_});
  SetOutput(output_);
  sCheckBoxEach()->click();
  EXPECT_EQ(sGroupBox4()->title(), QStringLiteral("Output folder"));
  EXPECT_EQ(sFilenameEditOutput()->accessibleName(), QStringLiteral("Output folder"));
  EXPECT_EQ(ImageClearOutput()->accessibleName(), QStringLiteral("Clear output folder"));
  EXPECT_TRUE(sFilenameEditOutput()->text().isEmpty());
  sBitBtnStart()->click();
  ASSERT_EQ(Messages.size(), 1U);
  EXPECT_EQ(Messages[0].Text, QStringLiteral("Please set the output folder!"));

  {
    bool picksFolders = false;
    const auto watch = tarnwell::test_support::WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
      picksFolders = dialog.fileMode() == QFileDialog::Directory;
      tarnwell::test_support::TypeIntoFileDialog(dialog, QString::fromStdString(pdfs_));
    });
    sFilenameEditOutput()->ClickButton();
    EXPECT_TRUE(picksFolders);
  }
  EXPECT_EQ(sFilenameEditOutput()->text(), QString::fromStdString(pdfs_));
  // A PDF file dropped onto it is refused now; a folder is taken.
  EXPECT_FALSE(Drop(sFilenameEditOutput(), {QString::fromStdString(output_)}));
  EXPECT_TRUE(Drop(sFilenameEditOutput(), {QString::fromStdString(Folder.File("other"))}));
  EXPECT_EQ(sFilenameEditOutput()->text(), QString::fromStdString(Folder.File("other")));

  sCheckBoxEach()->click();
  EXPECT_EQ(sGroupBox4()->title(), QStringLiteral("Output PDF"));
  EXPECT_EQ(sFilenameEditOutput()->accessibleName(), QStringLiteral("Output PDF"));
  EXPECT_EQ(sFilenameEditOutput()->text(), QString::fromStdString(output_));
  sCheckBoxEach()->click();
  EXPECT_EQ(sFilenameEditOutput()->text(), QString::fromStdString(Folder.File("other")));

  fs::remove_all(Folder.Path() / "other");
  Messages.clear();
  sBitBtnStart()->click();
  ASSERT_EQ(Messages.size(), 1U);
  EXPECT_EQ(Messages[0].Text, QStringLiteral("The output folder %1 does not exist!").arg(QString::fromStdString(Folder.File("other"))));
  EXPECT_FALSE(Inside().JobRunning());
}

}  // namespace
