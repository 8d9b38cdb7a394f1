// Menu shortcuts: they work while idle and do nothing while a job runs.
#include "form_fixture.h"

#include "ui/toolkit/buttons.h"


#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

namespace {

using tarnwell::ui::TBusyKind;

const Qt::Key kShortcutKeys[] = {Qt::Key_A, Qt::Key_F, Qt::Key_W, Qt::Key_G,
                                 Qt::Key_P, Qt::Key_U, Qt::Key_D, Qt::Key_B};

// Without a mouse, Alt and a menu's first letter open it; Escape closes it.
TEST_F(MainFormTest, AltAndTheFirstLetterOpenEachMenu) {
  const struct {
    Qt::Key Key;
    QMenu* Menu;
  } menus[] = {{Qt::Key_F, FileMenu()},
               {Qt::Key_E, EditMenu()},
               {Qt::Key_A, AnimationMenu()},
               {Qt::Key_H, HelpMenu()}};
  for (const auto& m : menus) {
    SCOPED_TRACE(m.Menu->objectName().toStdString());
    sBitBtnStart()->setFocus();
    QTest::keyClick(Form.get(), m.Key, Qt::AltModifier);
    EXPECT_TRUE(tarnwell::test_support::WaitForUi([&] { return m.Menu->isVisible(); }));
    QTest::keyClick(m.Menu, Qt::Key_Escape);
    EXPECT_TRUE(tarnwell::test_support::WaitForUi([&] { return !m.Menu->isVisible(); }));
    m.Menu->close();  // the menu bar may still be in keyboard mode
  }
}

TEST_F(MainFormTest, ShortcutsRunTheirCommandsWhileIdle) {
  sBitBtnStart()->setFocus();
  // The shortcut's road to the button is looked at here, not the dialog it opens.
  QObject::disconnect(sBitBtnAddImage(), &QAbstractButton::clicked, nullptr, nullptr);
  QSignalSpy addImage(sBitBtnAddImage(), &QAbstractButton::clicked);
  QTest::keyClick(Form.get(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(addImage.count(), 1);

  QTest::keyClick(Form.get(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_FALSE(MenuItemShowgrid()->isChecked());
  EXPECT_FALSE(sListViewImages()->showGrid());

  QSignalSpy about(About1(), &QAction::triggered);
  // Ctrl+B opens the modal About dialog: closed again as soon as it is up.
  QTimer closeAbout;
  QObject::connect(&closeAbout, &QTimer::timeout, [] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      dialog->close();
    }
  });
  closeAbout.start(10);
  QTest::keyClick(Form.get(), Qt::Key_B, Qt::ControlModifier);
  closeAbout.stop();
  EXPECT_EQ(about.count(), 1);
  Form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));

  QTest::keyClick(Form.get(), Qt::Key_W, Qt::ControlModifier);
  EXPECT_TRUE(tarnwell::test_support::WaitForUi([&] { return !Form->isVisible(); }));
}

class BusyShortcuts : public MainFormTest, public ::testing::WithParamInterface<TBusyKind> {};

TEST_P(BusyShortcuts, DoNothingWhileBusy) {
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  for (QAction* a : Form->actions()) {
    spies.push_back(std::make_unique<QSignalSpy>(a, &QAction::triggered));
  }
  QSignalSpy addImage(sBitBtnAddImage(), &QAbstractButton::clicked);
  QSignalSpy addFolder(sBitBtnAddFolder(), &QAbstractButton::clicked);

  Inside().EnterBusyState(GetParam());
  sBitBtnStart()->setFocus();
  for (const Qt::Key key : kShortcutKeys) {
    QTest::keyClick(Form.get(), key, Qt::ControlModifier);
  }
  for (std::size_t i = 0; i < spies.size(); ++i) {
    EXPECT_EQ(spies[i]->count(), 0) << Form->actions()[static_cast<int>(i)]->objectName().toStdString();
  }
  EXPECT_EQ(addImage.count(), 0);
  EXPECT_EQ(addFolder.count(), 0);
  EXPECT_TRUE(Form->isVisible());                   // Ctrl+W did not close it
  EXPECT_TRUE(MenuItemShowgrid()->isChecked());  // Ctrl+G did not toggle
  EXPECT_TRUE(sListViewImages()->showGrid());

  // Back to idle, the same keys work again.
  Inside().LeaveBusyState(GetParam());
  QTest::keyClick(Form.get(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_FALSE(MenuItemShowgrid()->isChecked());
}

INSTANTIATE_TEST_SUITE_P(MainForm, BusyShortcuts, ::testing::Values(TBusyKind::Conversion, TBusyKind::Reading),
                         [](const auto& info) {
                           return info.param == TBusyKind::Conversion ? std::string("Conversion")
                                                                      : std::string("Reading");
                         });

}  // namespace
