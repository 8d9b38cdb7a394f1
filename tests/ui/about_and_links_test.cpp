// The About dialog and the links out of the program: Website, the status-bar
// link, Feedback, Donate and the donate picture. Every target is recorded by the
// window's shell opener; nothing is opened for real.
#include "startup_fixture.h"

#include "ui/unit_about_dialog.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/panel.h"
#include "ui/toolkit/picture.h"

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

TEST_F(AboutTest, ShowsNameVersionAddressAndDescriptionInItsPlaces) {
  const bool shown = WithAboutDialog(*Form, [&](TAboutDialog& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("About Tarnwell"));
    EXPECT_EQ(d.size(), QSize(388, 220));
    EXPECT_EQ(d.parentWidget(), Form.get());
    // Centred on the window, give or take the frame the platform adds once shown.
    EXPECT_LE((d.frameGeometry().center() - Form->frameGeometry().center()).manhattanLength(), 8);
    EXPECT_EQ(d.sLabelSoftwareName->text(), QStringLiteral("Tarnwell 1.0"));
    EXPECT_TRUE(d.sLabelSoftwareName->font().bold());
    EXPECT_FALSE(d.sLabel1->text().isEmpty());
    EXPECT_EQ(d.sLabel2->text(), QStringLiteral("http://") + QLatin1String(MakerWebHost) + QStringLiteral("/"));
    EXPECT_EQ(d.sLabelDescription->text(), QStringLiteral("This software is absolutely free for any use, in\n"
                                                          "any environment eg. personal or business.\n\n"
                                                          "Use it, share it, like it!"));
    const struct {
      QWidget* Control;
      QPoint Place;
    } places[] = {{d.sLabelSoftwareName, {144, 28}}, {d.sLabel1, {148, 52}}, {d.sLabel2, {148, 70}},
                  {d.sLabelDescription, {148, 96}}};
    for (const auto& p : places) {
      EXPECT_EQ(p.Control->pos(), p.Place) << p.Control->objectName().toStdString();
      EXPECT_LT(p.Control->geometry().right(), d.sBevel1->geometry().right()) << p.Control->objectName().toStdString();
    }
    EXPECT_EQ(d.sBevel1->geometry(), QRect(12, 12, 364, 155));
    EXPECT_EQ(d.ImageAppLogo->geometry(), QRect(26, 24, 102, 128));
    EXPECT_EQ(d.Image1->geometry(), QRect(26, 24, 102, 102));
    EXPECT_FALSE(d.ImageAppLogo->pixmap().isNull());
    EXPECT_EQ(d.sBitBtnOK->geometry(), QRect(154, 180, 80, 28));
    EXPECT_EQ(d.sBitBtnOK->text(), QStringLiteral("OK"));
    EXPECT_FALSE(d.sBitBtnOK->ShowFocus());
    EXPECT_TRUE(d.sBitBtnOK->hasFocus());
    if (qEnvironmentVariableIsSet("TARNWELL_SAVE_ABOUT_DIALOG")) {
      d.grab().save(qEnvironmentVariable("TARNWELL_SAVE_ABOUT_DIALOG"));
    }
    d.sBitBtnOK->click();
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
    EXPECT_EQ(d.sLabel2->text(), QStringLiteral("http:///"));
    d.sBitBtnOK->click();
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

TEST_F(StartupTest, StartsIdleWithItsCounterAndNoTutorialOrPlayerInSight) {
  MakeForm();
  Form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
  EXPECT_EQ(sLabelListInfo()->text(), QStringLiteral("0 / 0"));
  EXPECT_EQ(sLabelListInfo()->x(), sPanel1()->width() - sLabelListInfo()->width() - 8);
  EXPECT_FALSE(Form->IsConverting());
  EXPECT_TRUE(Form->Preview().ShownPath().isEmpty());
  EXPECT_FALSE(sBitBtnTutorial()->isVisible());
  EXPECT_FALSE(Videotutorial1()->isVisible());
  EXPECT_EQ(Form->UpdateCheck(), nullptr);
  for (const int width : {778, 1400}) {
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
          Form->SetOuterWidth(width);
          return Form->OuterWidth() == width;
        },
        2000));
    EXPECT_EQ(WebBrowserPlayer()->y(), 5000);
    EXPECT_FALSE(WebBrowserPlayer()->isVisible());
  }
}

}  // namespace
}  // namespace tarnwell::ui
