// What ends the window program from outside its window (TTerminationWatch), with
// the real window, its real dialogs and real signals raised in this process: the
// dialog open when the end comes is dismissed, nothing more is asked, a conversion
// writes nothing, and the window closes once the job has ended.
#include "app/termination_watch.h"

#include "platform/termination_signals.h"

#include "window_fixture.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

#include <csignal>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace ts = tarnwell::test_support;
using tarnwell::ui::TMessageRequest;

// Every dialog shown while it lives: a message box by its text, another dialog by
// its class.
class TDialogsShown final : public QObject {
 public:
  TDialogsShown() { QCoreApplication::instance()->installEventFilter(this); }
  std::vector<QString> Shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      if (const auto* box = qobject_cast<QMessageBox*>(watched)) {
        Shown.push_back(box->text());
      } else if (qobject_cast<QDialog*>(watched) != nullptr) {
        Shown.push_back(QString::fromLatin1(watched->metaObject()->className()));
      }
    }
    return false;
  }
};

// What is open when the program is asked to end, and what asks it: a termination
// signal, or (0) the session ending, which Qt hands the application as a Quit event.
struct TEndCase {
  const char* Name;
  enum class TOpen { StopQuestion, FrameErrorBox, ReplaceQuestion, AddImageDialog, Conversion, Reading } Open;
  int Signal;
};

void PrintTo(const TEndCase& c, std::ostream* os) { *os << c.Name; }

const QString kCancelQuestion = QStringLiteral("Are you sure you want to cancel the conversion?");

class EndingFromOutside : public WindowJobsTest, public ::testing::WithParamInterface<TEndCase> {
 protected:
  void SetUp() override {
    WindowJobsTest::SetUp();
    watch_.Watch(*Form);
    ts::WriteBytes(output_, {'o', 'l', 'd'});
    SetOutput(output_);
    // Real boxes, but for the question whether to replace the output when a
    // conversion is to run.
    tarnwell::ui::SetMessageResponder([this](const TMessageRequest& request) {
      if (request.Text.endsWith(QStringLiteral("Do you want to replace it?")) &&
          GetParam().Open != TEndCase::TOpen::ReplaceQuestion) {
        return tarnwell::ui::TAnswer::Yes;
      }
      const tarnwell::ui::TMessageResponder responder = tarnwell::ui::SetMessageResponder({});
      const tarnwell::ui::TAnswer answer = tarnwell::ui::ShowMessage(request);
      tarnwell::ui::SetMessageResponder(responder);
      return answer;
    });
  }

  // Asks the program to end as the case says (once: a second signal would end the
  // tests). From then on the watch has to dismiss every dialog: one still open at
  // the next of these checks, ten seconds apart, fails the test and is closed
  // here, so that the test ends rather than waiting for a person.
  void End() {
    if (std::exchange(ended_, true)) {
      return;
    }
    if (GetParam().Signal != 0) {
      ASSERT_EQ(::raise(GetParam().Signal), 0);
    } else {
      QEvent quit(QEvent::Quit);
      QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    }
    QObject::connect(&leftOpenCheck_, &QTimer::timeout, [this] {
      while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ADD_FAILURE() << "a dialog stayed open: " << dialog->metaObject()->className();
        dialog->reject();
      }
    });
    leftOpenCheck_.start(10000);
  }

  tarnwell::platform::TTerminationSignals termination_;
  tarnwell::app::TTerminationWatch watch_{termination_};
  TDialogsShown dialogs_;
  QTimer leftOpenCheck_;
  bool ended_ = false;
  const std::string output_ = Folder.File("out.pdf");
};

TEST_P(EndingFromOutside, DismissesTheOpenDialogWritesNothingAndClosesTheWindow) {
  const TEndCase& c = GetParam();
  using TOpen = TEndCase::TOpen;
  std::vector<QString> expectedDialogs;
  std::unique_ptr<QTimer> whenShown;
  if (c.Open == TOpen::AddImageDialog) {
    whenShown = ts::WhenModalShows<QFileDialog>([this](QFileDialog&) { End(); });
    expectedDialogs = {QStringLiteral("QFileDialog")};
    Addimage1()->trigger();
  } else if (c.Open == TOpen::ReplaceQuestion) {
    AddRows({Gif("a.gif", ts::SingleFrame(30, 20, 3))});
    whenShown = ts::WhenModalShows<QMessageBox>([this](QMessageBox&) { End(); });
    expectedDialogs = {QString::fromStdString(output_) + " already exists.\nDo you want to replace it?"};
    sBitBtnStart()->click();
  } else if (c.Open == TOpen::Reading) {
    FollowEveryReport();
    const std::string a = Gif("a.gif", ts::MixedAnimation());
    const std::string b = Gif("b.gif", ts::SingleFrame(30, 20, 3));
    OnStatusShown = [this, b](const ts::TStatusShown& shown) {
      if (shown.Text == QString::fromStdString(b)) {
        End();
      }
    };
    ASSERT_TRUE(Inside().StartReading({a, b, a, b}));
  } else {
    FollowEveryReport();
    if (c.Open == TOpen::FrameErrorBox) {
      // Frames 2 and 3 are too large to convert: the end comes while frame 2's
      // error box is open, and the job stops before frame 3, which gets no box.
      ts::GifImage broken = ts::SingleFrame(16, 16, 6);
      broken.ScreenWidth = broken.ScreenHeight = 17000;
      broken.Frames.push_back(broken.Frames[0]);
      broken.Frames[1].Width = broken.Frames[1].Height = 17000;
      broken.Frames.push_back(broken.Frames[1]);
      AddRows({Gif("broken.gif", broken), Gif("b.gif", ts::SingleFrame(30, 20, 3))});
      whenShown = ts::WhenModalShows<QMessageBox>([this](QMessageBox&) { End(); });
    } else {
      AddRows({Gif("a.gif", ts::MixedAnimation()), Gif("b.gif", ts::SingleFrame(30, 20, 3))});
      OnStatusShown = [&](const ts::TStatusShown& shown) {
        if (!shown.Text.endsWith(" - Page 1 of 3")) {
          return;
        }
        if (c.Open == TOpen::StopQuestion) {
          whenShown = ts::WhenModalShows<QMessageBox>([this](QMessageBox&) { End(); });
          QMetaObject::invokeMethod(sBitBtnStart(), &QAbstractButton::click, Qt::QueuedConnection);
          expectedDialogs = {kCancelQuestion};
        } else {
          End();
        }
      };
    }
    sBitBtnStart()->click();
  }

  EXPECT_TRUE(tarnwell::test_support::WaitForUi([&] { return !Form->isVisible() && !Inside().JobRunning(); }));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(ts::ReadFileBytes(output_), "old");
  for (const std::string& name : Folder.Names()) {
    EXPECT_FALSE(name.starts_with(".tarnwell-")) << name;
  }
  if (c.Open == TOpen::FrameErrorBox) {
    ASSERT_EQ(dialogs_.Shown.size(), 1U);
    EXPECT_TRUE(dialogs_.Shown[0].startsWith(QStringLiteral("Frame 2 of "))) << dialogs_.Shown[0].toStdString();
  } else {
    EXPECT_EQ(dialogs_.Shown, expectedDialogs);
  }
  if (c.Open == TOpen::AddImageDialog) {
    EXPECT_TRUE(Rows().empty());  // the dialog was cancelled
  } else if (c.Open == TOpen::Reading) {
    EXPECT_LT(Rows().size(), 4) << "the reading stopped";
  }
  EXPECT_EQ(watch_.ExitStatus(0), c.Signal != 0 ? 128 + c.Signal : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndingFromOutside,
    ::testing::Values(TEndCase{"StopQuestionThenSIGTERM", TEndCase::TOpen::StopQuestion, SIGTERM},
                      TEndCase{"FrameErrorBoxThenSIGHUP", TEndCase::TOpen::FrameErrorBox, SIGHUP},
                      TEndCase{"ReplaceQuestionThenSIGINT", TEndCase::TOpen::ReplaceQuestion, SIGINT},
                      TEndCase{"AddImageDialogThenSIGTERM", TEndCase::TOpen::AddImageDialog, SIGTERM},
                      TEndCase{"ReadingThenSIGQUIT", TEndCase::TOpen::Reading, SIGQUIT},
                      TEndCase{"ConversionThenSessionEnd", TEndCase::TOpen::Conversion, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// The program takes the signals before its window exists: one that came while it
// started is acted on once the event loop runs, not lost.
TEST_F(MainFormTest, ASignalBeforeTheWatchClosesTheWindowOnceTheLoopRuns) {
  tarnwell::platform::TTerminationSignals termination;
  ASSERT_EQ(::raise(SIGTERM), 0);
  tarnwell::app::TTerminationWatch watch(termination);
  watch.Watch(*Form);
  Form->show();

  EXPECT_TRUE(tarnwell::test_support::WaitForUi([&] { return !Form->isVisible(); }));
  EXPECT_EQ(watch.ExitStatus(0), 128 + SIGTERM);
}

}  // namespace
