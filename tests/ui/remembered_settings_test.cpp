// What the window remembers from one run to the next, in a settings file of the
// test's own: its size and splitter, the folders of its three dialogs, and the
// options; and a file that is missing, cannot be read or is broken gives the
// defaults.
#include "window_fixture.h"

#include "ui/remembered_settings.h"

#include <QSplitter>

#include <filesystem>
#include <fstream>

namespace {

using tarnwell::test_support::TypeIntoFileDialog;
using tarnwell::test_support::WhenModalShows;
namespace fs = std::filesystem;

class RememberedSettings : public WindowJobsTest {
 protected:
  // The window as the program makes it, remembering in `file`.
  void MakeForm(const std::string& file) {
    Form.reset();
    Form = std::make_unique<tarnwell::ui::TMainForm>(nullptr, std::nullopt, QString::fromStdString(file));
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  }

  // The folder a file dialog opens in when `open` brings it up; it is then cancelled.
  QString FolderOfTheDialog(const std::function<void()>& open) {
    QString folder;
    const auto watch = WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
      folder = dialog.directory().absolutePath();
      dialog.reject();
    });
    open();
    return folder;
  }

  const std::string file_ = Folder.File("config/Velmora/Tarnwell.ini");
};

TEST_F(RememberedSettings, AreThereInTheNextRun) {
  for (const char* folder : {"images", "folders/more", "out"}) {
    fs::create_directories(Folder.Path() / folder);
  }
  const std::string gif = Gif("images/one.gif", tarnwell::test_support::SingleFrame(4, 4, 1));
  Gif("folders/more/two.gif", tarnwell::test_support::SingleFrame(4, 4, 2));
  MakeForm(file_);
  ASSERT_TRUE(ResizeTo(960));
  const int halves = sPanel1()->width() + sPanel4()->width();
  sSplitter1()->setSizes({500, halves - 500});
  ASSERT_EQ(sPanel1()->width(), 500);
  sCheckBoxThumbnails()->click();
  sCheckBoxFramesAsShown()->click();
  sCheckBoxKeepPalette()->click();
  sSpeedButtonOpenPDF()->click();
  sCheckBoxShowPreviewDuringConversion()->click();
  {
    const auto watch = WhenModalShows<QFileDialog>(
        [&](QFileDialog& dialog) { TypeIntoFileDialog(dialog, QString::fromStdString(gif)); });
    Addimage1()->trigger();
    ASSERT_TRUE(WaitForJobEnd());
  }
  {
    const auto watch = WhenModalShows<QFileDialog>(
        [&](QFileDialog& dialog) { TypeIntoFileDialog(dialog, QString::fromStdString(Folder.File("folders/more"))); });
    Addfolder1()->trigger();
    ASSERT_TRUE(WaitForJobEnd());
  }
  {
    const auto watch = WhenModalShows<QFileDialog>(
        [&](QFileDialog& dialog) { TypeIntoFileDialog(dialog, QString::fromStdString(Folder.File("out/x.pdf"))); });
    sFilenameEditOutput()->ClickButton();
  }
  ASSERT_EQ(Rows().size(), 2);
  Form.reset();  // the program ends
  ASSERT_TRUE(fs::exists(file_));

  MakeForm(file_);
  EXPECT_EQ(Form->width(), 960);
  EXPECT_EQ(sPanel1()->width(), 500);
  EXPECT_TRUE(sCheckBoxThumbnails()->isChecked());
  EXPECT_TRUE(sCheckBoxFramesAsShown()->isChecked());
  EXPECT_TRUE(sCheckBoxKeepPalette()->isChecked());
  EXPECT_FALSE(sSpeedButtonOpenPDF()->isChecked());
  EXPECT_FALSE(sCheckBoxShowPreviewDuringConversion()->isChecked());
  EXPECT_TRUE(Rows().isEmpty()) << "the list itself is not remembered";
  EXPECT_TRUE(sFilenameEditOutput()->text().isEmpty()) << "nor the output";
  EXPECT_EQ(FolderOfTheDialog([&] { Addimage1()->trigger(); }), QString::fromStdString(Folder.File("images")));
  // The folder picker opens beside the folder picked last.
  EXPECT_EQ(FolderOfTheDialog([&] { Addfolder1()->trigger(); }), QString::fromStdString(Folder.File("folders")));
  EXPECT_EQ(FolderOfTheDialog([&] { sFilenameEditOutput()->ClickButton(); }),
            QString::fromStdString(Folder.File("out")));
  EXPECT_TRUE(Messages.empty());
}

struct TFaultyFileCase {
  const char* Name;
  const char* Content;  // nullptr: no file (nor its folder)
  // A folder stands where the file should be: nothing can read it or write it,
  // whoever runs the program.
  bool FolderInItsPlace;
};

void PrintTo(const TFaultyFileCase& c, std::ostream* os) { *os << c.Name; }

class FaultyRememberedSettings : public RememberedSettings, public ::testing::WithParamInterface<TFaultyFileCase> {};

TEST_P(FaultyRememberedSettings, GiveTheDefaultsAndNoError) {
  const TFaultyFileCase& c = GetParam();
  if (c.FolderInItsPlace) {
    fs::create_directories(file_);
  } else if (c.Content != nullptr) {
    fs::create_directories(fs::path(file_).parent_path());
    std::ofstream(file_, std::ios::binary) << c.Content;
  }
  MakeForm(file_);
  // The default size, the halves at their default widths.
  EXPECT_EQ(Form->width(), std::max(770, Form->minimumSizeHint().width()));
  EXPECT_EQ(sPanel1()->width(), std::max(420, sPanel1()->minimumSizeHint().width()));
  EXPECT_FALSE(sCheckBoxThumbnails()->isChecked());
  EXPECT_FALSE(sCheckBoxFramesAsShown()->isChecked());
  EXPECT_FALSE(sCheckBoxKeepPalette()->isChecked());
  EXPECT_TRUE(sSpeedButtonOpenPDF()->isChecked());
  EXPECT_TRUE(sCheckBoxShowPreviewDuringConversion()->isChecked());
  EXPECT_TRUE(Messages.empty());
  Form.reset();  // and going writes nothing that fails, whatever the file was
  EXPECT_TRUE(Messages.empty());
  if (c.FolderInItsPlace) {
    EXPECT_TRUE(fs::is_directory(file_)) << "the folder stays as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FaultyRememberedSettings,
    ::testing::Values(TFaultyFileCase{"Missing", nullptr, false},
                      TFaultyFileCase{"NotAnIniFile", "\x89PNG\r\n\x1a\n[[[=\xff\xfe\n=\n[General", false},
                      TFaultyFileCase{"ValuesOfTheWrongKind",
                                      "[Window]\nGeometry=420\nLeftHalfWidth=wide\n"
                                      "[Options]\nThumbnails=maybe\nFramesAsShown=1\nKeepPalette=yes\n"
                                      "OpenPdfAfterConversion=0\n"
                                      "ShowPreviewsDuringConversion=@ByteArray(false)\n"
                                      "[Folders]\nAddImage=/no/such/folder\n",
                                      false},
                      TFaultyFileCase{"FolderInItsPlace", nullptr, true}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
