// The About dialog and the links out of the program: Website, the status-bar
// link, Feedback, Donate and the donate picture. Every target is recorded by the
// window's shell opener; nothing is opened for real.
#include "startup_fixture.h"

#include "ui/about_dialog.h"
#include "ui/toolkit/buttons.h"



#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTimer>

#include <functional>

namespace tarnwell::ui {
namespace {

// Runs `inspect` on the About dialog once Help > About has shown it and it is the
// active window; `inspect` must close it. Returns false when no dialog came up.
bool WithAboutDialog(TMainForm& form, const std::function<void(TAboutDialog&)>& inspect) {
  bool seen = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<TAboutDialog*>(QApplication::activeModalWidget());
    if (dialog != nullptr && !dialog->isActiveWindow()) {
      dialog->activateWindow();  // without a window manager nothing else does
    }
    if (dialog != nullptr && dialog->isActiveWindow() && !seen) {
      seen = true;
      poll.stop();
      inspect(*dialog);
    }
  });
  poll.start(10);
  // A dialog that never becomes active is closed after a while, so the test fails
  // rather than hangs.
  QTimer::singleShot(20000, &form, [] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      modal->close();
    }
  });
  test_support::TWindowControls(form).About1()->trigger();
  return seen;
}

class AboutTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    MakeForm();
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  }
};

// A control of the dialog by its name; null, and a failure, when there is none.
template <class T>
T* Part(TAboutDialog& dialog, const char* name) {
  T* found = dialog.findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) {
    ADD_FAILURE() << "the About dialog has no " << name;
  }
  return found;
}

// `w`'s place in the dialog's coordinates.
QRect InDialog(const QWidget* w, const QWidget* dialog) { return QRect(w->mapTo(dialog, QPoint(0, 0)), w->size()); }

TEST_F(AboutTest, ShowsNameVersionAddressAndDescriptionInItsPlaces) {
  const bool shown = WithAboutDialog(*Form, [&](TAboutDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("About Tarnwell"));
    EXPECT_EQ(d.parentWidget(), Form.get());
    // Centred on the window, give or take the frame the platform adds once shown.
    EXPECT_LE((d.frameGeometry().center() - Form->frameGeometry().center()).manhattanLength(), 8);
    auto* name = Part<QLabel>(d, "sLabelSoftwareName");
    auto* notice = Part<QLabel>(d, "sLabel1");
    auto* address = Part<QLabel>(d, "sLabel2");
    auto* description = Part<QLabel>(d, "sLabelDescription");
    auto* bevel = Part<QFrame>(d, "sBevel1");
    auto* logo = Part<QLabel>(d, "ImageAppLogo");
    auto* ok = Part<TButton>(d, "sBitBtnOK");
    ASSERT_TRUE(name && notice && address && description && bevel && logo && ok);
    EXPECT_EQ(name->text(), QStringLiteral("Tarnwell 1.0"));
    EXPECT_TRUE(name->font().bold());
    EXPECT_FALSE(notice->text().isEmpty());
    EXPECT_EQ(address->text(), QStringLiteral("http://") + QLatin1String(MakerWebHost) + QStringLiteral("/"));
    EXPECT_EQ(description->text(), QStringLiteral("This software is absolutely free for any use, in\n"
                                                  "any environment eg. personal or business.\n\n"
                                                  "Use it, share it, like it!"));
    // The logo at the left of the frame, the texts beside it from top to bottom,
    // every one whole and inside the frame; OK centred below the frame.
    const QRect frame = InDialog(bevel, &d);
    EXPECT_FALSE(logo->pixmap().isNull());
    EXPECT_TRUE(frame.contains(InDialog(logo, &d)));
    const QLabel* above = nullptr;
    for (const QLabel* text : {name, notice, address, description}) {
      SCOPED_TRACE(text->objectName().toStdString());
      EXPECT_TRUE(frame.contains(InDialog(text, &d)));
      EXPECT_GE(text->width(), text->sizeHint().width());
      EXPECT_GT(InDialog(text, &d).left(), InDialog(logo, &d).right());
      if (above != nullptr) {
        EXPECT_GT(InDialog(text, &d).top(), InDialog(above, &d).bottom());
      }
      above = text;
    }
    EXPECT_GT(InDialog(ok, &d).top(), frame.bottom());
    EXPECT_LE(std::abs(InDialog(ok, &d).center().x() - frame.center().x()), 1);
    EXPECT_TRUE(d.rect().contains(InDialog(ok, &d)));
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_FALSE(ok->ShowFocus());
    EXPECT_TRUE(ok->hasFocus());
    if (qEnvironmentVariableIsSet("TARNWELL_SAVE_ABOUT_DIALOG")) {
      d.grab().save(qEnvironmentVariable("TARNWELL_SAVE_ABOUT_DIALOG"));
    }
    ok->click();
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(AboutTest, EscClosesIt) {
  EXPECT_TRUE(WithAboutDialog(*Form, [](TAboutDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(StartupTest, AboutAddressIsOnlyTheSchemeAndSlashWithoutTheMakersHost) {
  Settings.Write(SettingsText("1.0", "http://elsewhere.example/tarnwell.html"));
  MakeForm();
  Form->show();
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
  EXPECT_TRUE(WithAboutDialog(*Form, [](TAboutDialog& d) {
    EXPECT_EQ(Part<QLabel>(d, "sLabel2")->text(), QStringLiteral("http:///"));
    Part<TButton>(d, "sBitBtnOK")->click();
  }));
}

// ---- Links ----

TEST_F(StartupTest, WebsiteAndStatusBarLinkOpenTheFullWebsiteAddress) {
  MakeForm();
  Website()->trigger();
  QTest::mouseClick(sLabelFXWebpage(), Qt::LeftButton);
  EXPECT_EQ(Opened, (std::vector<std::string>{MakerWebsite().toStdString(), MakerWebsite().toStdString()}));
  EXPECT_TRUE(Messages.empty());
}

struct TLinkBoxCase {
  const char* Name;
  std::function<void(TMainForm&)> Trigger;
  TAnswer Answer;
  QString Text;
  std::string Target;  // empty: nothing is opened
};

void PrintTo(const TLinkBoxCase& c, std::ostream* os) { *os << c.Name; }

const QString kFeedbackText = QStringLiteral(
    "Feedback\r\n\r\n  Please click on OK button to send any\r\n  comments or questions you may have!\r\n");
const QString kDonateText = QStringLiteral(
    "Donate this FREE software!\r\n\r\n  If you like Tarnwell you may like to\r\n"
    "  donate the very small sum of $15.00 or \u20AC15.00 on PayPal\r\n"
    "  to help us keep developing and updating. Thank you!\r\n\r\n  Click on OK button to donate.\r\n");
const std::string kFeedbackAddress = std::string("mailto:") + FeedbackMailbox + "@" + MakerWebHost;
const std::string kDonatePage = std::string("http://") + MakerWebHost + "/tarnwell-donate.html";

void Feedback(TMainForm& f) { test_support::TWindowControls(f).Feedback1()->trigger(); }
void Donate(TMainForm& f) { test_support::TWindowControls(f).Donate1()->trigger(); }
void DonatePicture(TMainForm& f) { QTest::mouseClick(test_support::TWindowControls(f).ImageDonate(), Qt::LeftButton); }

class LinkBox : public StartupTest, public ::testing::WithParamInterface<TLinkBoxCase> {};

TEST_P(LinkBox, OpensItsTargetOnlyOnOk) {
  const TLinkBoxCase& c = GetParam();
  MakeForm();
  Answer = c.Answer;
  c.Trigger(*Form);
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Text, c.Text);
  EXPECT_EQ(Messages[0].Kind, TMessageKind::Information);
  EXPECT_EQ(Messages[0].Buttons, TButtons::OkCancel);
  EXPECT_EQ(Messages[0].Placement, TPlacement::CenterOnMainWindow);
  EXPECT_EQ(Opened, c.Target.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.Target});
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkBox,
    ::testing::Values(TLinkBoxCase{"FeedbackOk", Feedback, TAnswer::Ok, kFeedbackText, kFeedbackAddress},
                      TLinkBoxCase{"FeedbackCancel", Feedback, TAnswer::Cancel, kFeedbackText, {}},
                      TLinkBoxCase{"DonateOk", Donate, TAnswer::Ok, kDonateText, kDonatePage},
                      TLinkBoxCase{"DonateCancel", Donate, TAnswer::Cancel, kDonateText, {}},
                      TLinkBoxCase{"DonatePictureOk", DonatePicture, TAnswer::Ok, kDonateText, kDonatePage}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- The window right after start ----

TEST_F(StartupTest, StartsIdleWithItsCounterAndNoTutorial) {
  MakeForm();
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  EXPECT_EQ(sLabelListInfo()->text(), QStringLiteral("0 / 0"));
  ASSERT_TRUE(test_support::WaitForUi([&] {
    return sLabelListInfo()->mapTo(sPanel1(), QPoint(sLabelListInfo()->width(), 0)).x() == sPanel1()->width() - 8;
  }));
  EXPECT_FALSE(Inside().IsConverting());
  EXPECT_TRUE(Inside().Preview().ShownPath().isEmpty());
  EXPECT_FALSE(sBitBtnTutorial()->isVisible());
  EXPECT_FALSE(Videotutorial1()->isVisible());
  EXPECT_EQ(Inside().UpdateCheck(), nullptr);
}

}  // namespace
}  // namespace tarnwell::ui
