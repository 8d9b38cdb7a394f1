// The output file edit, its clear icon, the open-after toggle, and Start with
// its checks and questions, driven as a person would (real dialogs, clicks,
// keys and drops).
#include "window_fixture.h"

#include "ui/toolkit/buttons.h"
#include "ui/toolkit/look.h"

#include "unprivileged_user.h"

#include <QAction>
#include <QToolButton>

#include <filesystem>

namespace {

using tarnwell::test_support::TypeIntoFileDialog;
using tarnwell::test_support::WhenModalShows;
using tarnwell::ui::TAnswer;
using tarnwell::ui::TButtons;
using tarnwell::ui::TMessageKind;
using tarnwell::ui::TMessageRequest;
namespace fs = std::filesystem;

class OutputControls : public WindowJobsTest {
 protected:
  void SetUp() override {
    WindowJobsTest::SetUp();
    gif_ = Gif("one.gif", tarnwell::test_support::SingleFrame(12, 8, 1));
    output_ = Folder.File("out file.pdf");
  }

  QString OutputText() const { return sFilenameEditOutput()->text(); }

  std::string gif_, output_;
};

struct TStartCheck {
  const char* Name;
  bool Rows;
  bool Ticked;
  bool Output;
  const char* Warning;  // nullptr: the conversion starts
};

void PrintTo(const TStartCheck& c, std::ostream* os) { *os << c.Name; }

class StartChecks : public OutputControls, public ::testing::WithParamInterface<TStartCheck> {};

// The first check that applies decides, and it alone is shown.
TEST_P(StartChecks, TheFirstThatAppliesDecides) {
  const TStartCheck& c = GetParam();
  if (c.Rows) {
    AddRows({gif_, gif_});
  }
  if (!c.Ticked) {
    for (int i = 0; i < Inside().ImageList().Model().Count(); ++i) {
      Inside().ImageList().Model().SetTicked(i, false);
    }
  }
  if (c.Output) {
    SetOutput(output_);
  }
  sBitBtnStart()->click();
  ASSERT_TRUE(WaitForJobEnd());
  if (c.Warning != nullptr) {
    ASSERT_EQ(Messages.size(), 1U);
    EXPECT_EQ(Messages[0].Text, QString::fromLatin1(c.Warning));
    EXPECT_EQ(Messages[0].Kind, TMessageKind::Warning);
    EXPECT_EQ(Messages[0].Buttons, TButtons::Ok);
    EXPECT_EQ(Messages[0].Parent, Form.get());
    EXPECT_FALSE(fs::exists(output_));
  } else {
    EXPECT_TRUE(Messages.empty());
    EXPECT_TRUE(fs::exists(output_));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Start, StartChecks,
    ::testing::Values(TStartCheck{"EmptyListAndNoOutput", false, true, false, "Add some images to the conversion!"},
                      TStartCheck{"NoneTickedAndNoOutput", true, false, false,
                                  "Please select at least one image from the list!"},
                      TStartCheck{"NoOutput", true, true, false, "Please set the output PDF!"},
                      TStartCheck{"AllSet", true, true, true, nullptr}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TReplaceCase {
  const char* Name;
  TAnswer Answer;   // the button chosen; Cancel stands for the close box here
  bool Replaced;
};

void PrintTo(const TReplaceCase& c, std::ostream* os) { *os << c.Name; }

class ReplaceQuestion : public OutputControls, public ::testing::WithParamInterface<TReplaceCase> {};

// Yes, or closing the box, goes on and the file is replaced when the job
// writes; only No (which Escape also gives) ends with the file untouched.
TEST_P(ReplaceQuestion, OnlyNoKeepsTheExistingFile) {
  const TReplaceCase& c = GetParam();
  tarnwell::test_support::WriteBytes(output_, {'o', 'l', 'd'});
  AddRows({gif_});
  SetOutput(output_);
  OnMessage = [&](const TMessageRequest& m) {
    return c.Answer == TAnswer::Cancel ? m.CloseBoxAnswer.value_or(TAnswer::No) : c.Answer;
  };
  sBitBtnStart()->click();
  ASSERT_TRUE(WaitForJobEnd());

  ASSERT_EQ(Messages.size(), 1U);
  EXPECT_EQ(Messages[0].Text, QString::fromStdString(output_) + " already exists.\r\nDo you want to replace it?");
  EXPECT_EQ(Messages[0].Kind, TMessageKind::Confirmation);
  EXPECT_EQ(Messages[0].Buttons, TButtons::YesNo);
  EXPECT_EQ(Messages[0].Parent, Form.get());
  EXPECT_EQ(tarnwell::test_support::ReadFileBytes(output_) != "old", c.Replaced);
  EXPECT_EQ(sBitBtnStart()->text(), QStringLiteral("Start"));
}

INSTANTIATE_TEST_SUITE_P(Answers, ReplaceQuestion,
                         ::testing::Values(TReplaceCase{"Yes", TAnswer::Yes, true},
                                           TReplaceCase{"CloseBox", TAnswer::Cancel, true},
                                           TReplaceCase{"No", TAnswer::No, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(OutputControls, FileStartConversionDoesWhatStartDoes) {
  Startconversion1()->trigger();
  ASSERT_EQ(Messages.size(), 1U);
  EXPECT_EQ(Messages[0].Text, QStringLiteral("Add some images to the conversion!"));

  AddRows({gif_});
  SetOutput(output_);
  Startconversion1()->trigger();
  ASSERT_TRUE(WaitForJobEnd());
  EXPECT_TRUE(fs::exists(output_));
}

TEST_F(OutputControls, OpenAfterToggleFlipsAndItsHintSaysSo) {
  const QString on = tarnwell::ui::HintHtml(QStringLiteral("Open PDF after conversion<br>Status: <b>on</b>"));
  const QString off = tarnwell::ui::HintHtml(QStringLiteral("Open PDF after conversion<br>Status: <b>off</b>"));
  EXPECT_EQ(sSpeedButtonOpenPDF()->toolTip(), on);
  QTest::mouseClick(sSpeedButtonOpenPDF(), Qt::LeftButton);
  EXPECT_FALSE(sSpeedButtonOpenPDF()->isChecked());
  EXPECT_EQ(sSpeedButtonOpenPDF()->toolTip(), off);
  QTest::mouseClick(sSpeedButtonOpenPDF(), Qt::LeftButton);
  EXPECT_TRUE(sSpeedButtonOpenPDF()->isChecked());
  EXPECT_EQ(sSpeedButtonOpenPDF()->toolTip(), on);
}

TEST_F(OutputControls, ClearIconEmptiesTheOutputAndItsHint) {
  SetOutput(output_);
  EXPECT_EQ(sFilenameEditOutput()->toolTip(), QString::fromStdString(output_));
  QTest::mouseClick(ImageClearOutput(), Qt::LeftButton);
  EXPECT_TRUE(OutputText().isEmpty());
  EXPECT_TRUE(sFilenameEditOutput()->toolTip().isEmpty());

  AddRows({gif_});
  sBitBtnStart()->click();
  ASSERT_EQ(Messages.size(), 1U);
  EXPECT_EQ(Messages[0].Text, QStringLiteral("Please set the output PDF!"));
}

// A click anywhere on the edit, or Enter on it, opens the save dialog at the
// current file; a name typed without extension gets ".pdf"; the text and hint
// become the chosen path; cancelling keeps the text; the focus goes on to
// Thumbnails either way.
class OutputDialog : public OutputControls, public ::testing::WithParamInterface<bool> {
 protected:
  void Open() {
    if (GetParam()) {
      QTest::mouseClick(sFilenameEditOutput(), Qt::LeftButton, Qt::NoModifier,
                        sFilenameEditOutput()->rect().center() - QPoint(40, 0));
    } else {
      sFilenameEditOutput()->setFocus(Qt::TabFocusReason);
      QTest::keyClick(sFilenameEditOutput(), Qt::Key_Return);
    }
  }
  // The window's focus control (the one with the focus once it is active again).
  bool FocusOnThumbnails() {
    return tarnwell::test_support::WaitForUi([&] { return Form->focusWidget() == sCheckBoxThumbnails(); });
  }
};

TEST_P(OutputDialog, ChoosesTheOutputFile) {
  const QString folder = QString::fromStdString(Folder.Path().string());
  SetOutput(output_);
  QString startFolder;
  QString startName;
  {
    const auto watch = WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
      startFolder = dialog.directory().absolutePath();
      startName = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
      TypeIntoFileDialog(dialog, QStringLiteral("Bericht Ä"));
    });
    Open();
  }
  EXPECT_EQ(startFolder, folder);
  EXPECT_EQ(startName, QStringLiteral("out file.pdf"));
  const QString chosen = folder + QStringLiteral("/Bericht Ä.pdf");
  EXPECT_EQ(OutputText(), chosen);
  EXPECT_EQ(sFilenameEditOutput()->toolTip(), chosen);
  EXPECT_TRUE(FocusOnThumbnails());

  sBitBtnStart()->setFocus();
  {
    const auto watch = WhenModalShows<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    Open();
  }
  EXPECT_EQ(OutputText(), chosen);
  EXPECT_TRUE(FocusOnThumbnails());

  // With the text cleared the dialog starts in the folder chosen last.
  const std::string other = Folder.File("elsewhere");
  fs::create_directories(other);
  QTest::mouseClick(ImageClearOutput(), Qt::LeftButton);
  SetOutput(other + "/x.pdf");
  {
    const auto watch = WhenModalShows<QFileDialog>(
        [&](QFileDialog& dialog) { TypeIntoFileDialog(dialog, chosen); });
    Open();
  }
  QTest::mouseClick(ImageClearOutput(), Qt::LeftButton);
  {
    const auto watch = WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
      startFolder = dialog.directory().absolutePath();
      dialog.reject();
    });
    Open();
  }
  EXPECT_EQ(startFolder, folder);
  EXPECT_TRUE(OutputText().isEmpty());
  EXPECT_TRUE(Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Output, OutputDialog, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? std::string("ByClick") : std::string("ByEnterKey"); });

// An existing file that cannot be written is refused in the dialog itself.
TEST_F(OutputControls, TheDialogRefusesAReadOnlyFile) {
  const std::string locked = Folder.File("locked.pdf");
  tarnwell::test_support::WriteBytes(locked, {'o', 'l', 'd'});
  fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The folder may be looked into by anyone; the file written by its owner alone.
  fs::permissions(Folder.Path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
  const tarnwell::test_support::TAsUnprivilegedUser user;
  int dialogs = 0;
  std::unique_ptr<QTimer> again;
  const auto first = WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
    ++dialogs;
    again = WhenModalShows<QFileDialog>([&](QFileDialog& comeBack) {
      ++dialogs;
      comeBack.reject();
    });
    TypeIntoFileDialog(dialog, QString::fromStdString(locked));
  });
  sFilenameEditOutput()->ClickButton();
  EXPECT_EQ(dialogs, 2);
  ASSERT_EQ(Messages.size(), 1U);
  EXPECT_TRUE(Messages[0].Text.startsWith(QString::fromStdString(locked) + "\r\n"));
  EXPECT_TRUE(OutputText().isEmpty());
}

// Of the files dropped onto the edit the first PDF becomes its text, whole
// however long its path; a drop without a PDF file is refused.
TEST_F(OutputControls, APdfDroppedOntoTheEditBecomesItsText) {
  const fs::path deep = Folder.Path() / std::string(100, 'x') / std::string(100, 'y') / std::string(100, 'z');
  fs::create_directories(deep);
  fs::create_directories(Folder.Path() / "folder.pdf");
  const std::string pdf = (deep / "Report.PDF").string();
  ASSERT_GT(pdf.size(), 300U);
  EXPECT_FALSE(Drop(sFilenameEditOutput(), {QString::fromStdString(gif_)}));
  EXPECT_FALSE(Drop(sFilenameEditOutput(), {QString::fromStdString(Folder.File("folder.pdf"))}));
  EXPECT_TRUE(OutputText().isEmpty());

  EXPECT_TRUE(Drop(sFilenameEditOutput(),
                   {QString::fromStdString(gif_), QString::fromStdString(pdf), QString::fromStdString(output_)}));
  EXPECT_EQ(OutputText(), QString::fromStdString(pdf));
  EXPECT_EQ(sFilenameEditOutput()->toolTip(), QString::fromStdString(pdf));

  // The whole path is where the file is written.
  AddRows({gif_});
  sBitBtnStart()->click();
  ASSERT_TRUE(WaitForJobEnd());
  EXPECT_TRUE(fs::exists(pdf));
}

}  // namespace
