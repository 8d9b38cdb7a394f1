// The document settings' choices from the window to the written file: each
// combination of the Pages tab and the output choices writes what
// tarnwell-convert writes with the same options (what differs from run to run
// apart); what the job says of a run that still does what was asked; and what
// Start refuses, before anything is asked or written.
#include "window_fixture.h"

#include "pdf_probe.h"

#include <QTabBar>

#include <cstdlib>
#include <filesystem>
#include <functional>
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

// The Output tab's choices.
struct TOutputChoices {
  bool AsShown = false;
  bool Palette = false;
  bool PdfA = false;
};

class WindowChoices : public WindowJobsTest {
 protected:
  void SetUp() override {
    WindowJobsTest::SetUp();
    a_ = Gif("a anim.gif", tarnwell::test_support::MixedAnimation());
    b_ = Gif("b single.GIF", tarnwell::test_support::SingleFrame(120, 80, 2));
    c_ = Gif("c noisy.gif", tarnwell::test_support::NoisyAnimation(2, 30, 20, 5));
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
        {sCheckBoxFramesAsShown(), choices.AsShown}, {sCheckBoxKeepPalette(), choices.Palette}, {sCheckBoxPdfA(), choices.PdfA}};
    for (const auto& [box, checked] : boxes) {
      if (box->isChecked() != checked) {
        box->click();
      }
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

  // The three GIF files after `options`, as tarnwell-convert takes them.
  std::vector<std::string> WithInputs(std::vector<std::string> options) const {
    options.insert(options.end(), {a_, b_, c_});
    return options;
  }

  std::string a_, b_, c_, output_;
};

struct TChoicesCase {
  const char* Name;
  TPages Pages;
  TOutputChoices Output;
  // The same choices as tarnwell-convert's options.
  std::vector<std::string> Options;
};

void PrintTo(const TChoicesCase& c, std::ostream* os) { *os << c.Name; }

class WindowChoicesBytes : public WindowChoices, public ::testing::WithParamInterface<TChoicesCase> {};

// The window's choices reach the job as the command line's options do: the same
// bytes. The three files: an animation of frames of several sizes, a 120 x 80
// still, two noisy frames.
TEST_P(WindowChoicesBytes, AreTheCommandLinesOptions) {
  const TChoicesCase& c = GetParam();
  AddRows({a_, b_, c_});
  SetPages(c.Pages);
  SetOutputChoices(c.Output);
  SetOutput(output_);
  ConvertWithStart();

  EXPECT_TRUE(Messages.empty()) << Messages.front().Text.toStdString();
  EXPECT_TRUE(tarnwell::test_support::QpdfCheckClean(output_));
  ExpectTheConverterWritesTheSame(output_, WithInputs(c.Options));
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
                     {.AsShown = true, .Palette = true, .PdfA = true},
                     {"--pdfa", "--page-size", "tabloid", "--fit", "shrink", "--grid", "2x3", "--captions",
                      "--as-shown", "--palette"}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Frames larger than the page with the fit "none": the job says so once, in an
// information box over the window while it waits, and writes the pages as the
// command line does.
TEST_F(WindowChoices, FramesReachingPastThePageAreSaidOnce) {
  AddRows({a_, b_, c_});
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
  int Tab;  // brought to the front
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
  sEditTextTitle()->insert(QString::fromUtf8(c.Title));  // as pasted: typing takes no control character
  SetOutput(output_);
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
                     "Cannot make a PDF/A document: the Title text holds the control character U+0007", "", 0}),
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

}  // namespace
