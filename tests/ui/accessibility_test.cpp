// The window without the mouse: every control has the name assistive tools
// know it by, can be found by that name and pressed, and the picture controls
// take the keyboard focus and answer Space and Enter.
#include "form_fixture.h"

#include "ui/toolkit/message_box.h"

#include "tarnwell/build_info.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>

namespace {

using tarnwell::ui::TMainForm;

// Depth first through the window's accessible tree: the control of that name
// and role, as assistive tools look for it.
QAccessibleInterface* FindByName(QAccessibleInterface* node, const QString& name, QAccessible::Role role) {
  if (node == nullptr) {
    return nullptr;
  }
  // A match needs both the name and the role, so a button and another control sharing a caption
  // stay apart; the first match in depth-first order wins.
  if (node->text(QAccessible::Name) == name && node->role() == role) {
    return node;
  }
  // Children are searched in index order and the first hit ends the search; a null child simply
  // yields nothing and the loop goes on.
  for (int i = 0; i < node->childCount(); ++i) {
    if (QAccessibleInterface* found = FindByName(node->child(i), name, role)) {
      return found;
    }
  }
  return nullptr;
}

class Accessibility : public MainFormTest {
 protected:
  // The search always starts at the window's own accessible interface, so only controls reachable
  // through that tree are found.
  QAccessibleInterface* Find(const QString& name, QAccessible::Role role) {
    return FindByName(QAccessible::queryAccessibleInterface(Form.get()), name, role);
  }

  // Does `action` on the control of that name and role, as a screen reader does.
  bool Do(const QString& name, QAccessible::Role role, const QString& action) {
    // Returns false, rather than crashing, when the control is missing, has no action interface,
    // or does not list the action; callers wrap it in ASSERT_TRUE.
    QAccessibleInterface* control = Find(name, role);
    if (control == nullptr || control->actionInterface() == nullptr ||
        !control->actionInterface()->actionNames().contains(action)) {
      return false;
    }
    control->actionInterface()->doAction(action);
    return true;
  }
};

TEST_F(Accessibility, EveryControlHasItsName) {
  const struct {
    QWidget* Control;
    const char* Name;
  } controls[] = {
      {sBitBtnAddImage(), "Add image"},
      {sBitBtnAddFolder(), "Add folder"},
      {sButtonRemove(), "Remove"},
      {sBitBtnClear(), "Clear"},
      {sBitBtnTutorial(), "Tutorial"},
      {sListViewImages(), "Image list"},
      {sButtonSelectAll(), "Select all"},
      {sButtonDeselectAll(), "Deselect all"},
      {sButtonInverseSelection(), "Inverse selection"},
      {sButtonMoveUp(), "Move up selected images"},
      {sButtonMoveDown(), "Move down selected images"},
      {sCheckBoxShowPreviewDuringConversion(), "Show previews during the conversion"},
      {sBitBtnPreviewPrev(), "Previous image"},
      {sBitBtnPreviewNext(), "Next image"},
      {ImagePlayAnim2(), "Play animation"},
      {ImagePauseAnim2(), "Pause animation"},
      {sEditTextTitle(), "Title"},
      {sEditAuthor(), "Author"},
      {sEditSubject(), "Subject"},
      {sEditKeywords(), "Keywords"},
      {sCheckBoxThumbnails(), "Thumbnails"},
      {sCheckBoxFramesAsShown(), "Frames as shown"},
      {sCheckBoxKeepPalette(), "Keep palette (smaller file)"},
      {ImageClearOutput(), "Clear output PDF"},
      {sFilenameEditOutput(), "Output PDF"},
      {sSpeedButtonOpenPDF(), "Open PDF after conversion"},
      {sBitBtnStart(), "Start"},
      {ImageDonate(), "Donation"},
      {sLabelFXWebpage(), tarnwell::MakerWebHost},
      {sGaugeProcess(), "Progress"},
  };
  // The name is checked for every control, but the search from the window runs only for visible
  // ones.
  for (const auto& c : controls) {
    SCOPED_TRACE(c.Control->objectName().toStdString());
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(c.Control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->text(QAccessible::Name), QString::fromUtf8(c.Name));
    if (c.Control->isVisible()) {
      // The search must land on this very interface, which shows that no earlier node in the tree
      // has the same name and role.
      EXPECT_EQ(Find(QString::fromUtf8(c.Name), control->role()), control) << "found by its name from the window";
    }
  }
  // The picture controls and the web link are buttons.
  for (QWidget* control : {static_cast<QWidget*>(ImageClearOutput()), static_cast<QWidget*>(ImageDonate()),
                           static_cast<QWidget*>(ImagePlayAnim2()), static_cast<QWidget*>(sLabelFXWebpage())}) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->role(), QAccessible::Button)
        << control->objectName().toStdString();
  }
}

TEST_F(Accessibility, ControlsArePressedByName) {
  // All clicked handlers are removed first, so the press opens nothing. The spy is connected
  // afterwards, so the disconnect does not remove it, and it counts the single press.
  QObject::disconnect(sLabelFXWebpage(), &QAbstractButton::clicked, nullptr, nullptr);
  QSignalSpy link(sLabelFXWebpage(), &QAbstractButton::clicked);
  ASSERT_TRUE(Do(QString::fromLatin1(tarnwell::MakerWebHost), QAccessible::Button,
                 QAccessibleActionInterface::pressAction()));
  EXPECT_EQ(link.count(), 1);

  // Message boxes are recorded and answered with Ok instead of being shown.
  std::vector<tarnwell::ui::TMessageRequest> messages;
  tarnwell::ui::SetMessageResponder([&](const tarnwell::ui::TMessageRequest& r) {
    messages.push_back(r);
    return tarnwell::ui::TAnswer::Ok;
  });

  const QString press = QAccessibleActionInterface::pressAction();
  const QString toggle = QAccessibleActionInterface::toggleAction();
  // The check box starts checked, so one toggle turns it off; its tooltip must then say so.
  ASSERT_TRUE(Do(QStringLiteral("Open PDF after conversion"), QAccessible::CheckBox, toggle));
  EXPECT_FALSE(sSpeedButtonOpenPDF()->isChecked());
  EXPECT_TRUE(sSpeedButtonOpenPDF()->toolTip().contains(QStringLiteral("<b>off</b>")));

  // An output path is set so that clearing it has a visible effect.
  sFilenameEditOutput()->setText(QStringLiteral("/tmp/x.pdf"));
  ASSERT_TRUE(Do(QStringLiteral("Clear output PDF"), QAccessible::Button, press));
  EXPECT_TRUE(sFilenameEditOutput()->text().isEmpty());

  ASSERT_TRUE(Do(QStringLiteral("Thumbnails"), QAccessible::CheckBox, toggle));
  EXPECT_TRUE(sCheckBoxThumbnails()->isChecked());

  // The press is an animated click, so the warning about an empty list arrives later and is waited
  // for.
  ASSERT_TRUE(Do(QStringLiteral("Start"), QAccessible::Button, press));  // a click, animated
  ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return !messages.empty(); }));
  EXPECT_EQ(messages[0].Text, QStringLiteral("Add some images to the conversion!"));
  // The empty responder is restored so later tests see ordinary message boxes again.
  tarnwell::ui::SetMessageResponder({});
}

TEST_F(Accessibility, PictureControlsTakeTheFocusAndAnswerSpaceAndEnter) {
  for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
    sFilenameEditOutput()->setText(QStringLiteral("/tmp/x.pdf"));
    // The focus may arrive only after setFocus returns, hence the wait below.
    ImageClearOutput()->setFocus(Qt::TabFocusReason);
    // Each key gets its own pass, and the output path is filled again first so the second key also
    // has something to clear.
    ASSERT_TRUE(tarnwell::test_support::WaitForUi([&] { return QApplication::focusWidget() == ImageClearOutput(); }));
    QTest::keyClick(ImageClearOutput(), key);
    EXPECT_TRUE(sFilenameEditOutput()->text().isEmpty());
  }
  // With their handlers disconnected, each of these two buttons should report one click for Space
  // and one for Return, two in all.
  for (QToolButton* control : {ImageDonate(), sLabelFXWebpage()}) {
    SCOPED_TRACE(control->objectName().toStdString());
    QObject::disconnect(control, &QAbstractButton::clicked, nullptr, nullptr);  // no box, no browser
    QSignalSpy pressed(control, &QAbstractButton::clicked);
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(control, Qt::Key_Space);
    QTest::keyClick(control, Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 2);
  }
}

}  // namespace
