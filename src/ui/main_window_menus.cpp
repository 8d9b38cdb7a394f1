// TMainForm: the menu bar.
#include "ui/main_window.h"

#include "ui/control_factory.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace tarnwell::ui {

namespace {

// The action is appended at the end of the menu; an empty key sequence sets no shortcut, and a
// null icon leaves the menu without an icon slot for that command.
QAction* AddCommand(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                    const QIcon& picture) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(shortcut);
  action->setIcon(picture);
  // Commands without a picture, such as Inverse selection, show no icon in the menu rather than an
  // empty gap.
  action->setIconVisibleInMenu(!picture.isNull());
  return action;
}

// Separators are named like commands so that every entry of a menu can be found by object name.
QAction* AddSeparator(QMenu* menu, const char* name) {
  QAction* separator = menu->addSeparator();
  separator->setObjectName(QString::fromLatin1(name));
  return separator;
}

// The caption's "&" marks the letter that opens the menu with Alt.
QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

}  // namespace

void TMainForm::CreateMenus() {
  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  setMenuBar(MainMenu1);  // the window owns it
  // Commands without a shortcut are given this empty sequence.
  const QKeySequence none;
  // These are the same icons, at the same indices, as the buttons of the left half (0 Add image, 1
  // Add folder, 8 Remove, 9 Clear, 14 Select all, 15 Deselect all, 16 Tutorial), so a command and
  // its button look alike.
  const TIconList& small = sAlphaImageList3;

  FileMenu = AddMenu(MainMenu1, "FileMenu", QStringLiteral("&File"));
  // Ctrl+A adds images here; Select all in the Edit menu has no shortcut.
  Addimage1 = AddCommand(FileMenu, "Addimage1", QStringLiteral("Add image"), QKeySequence(Qt::CTRL | Qt::Key_A), small.Icon(0));
  Addfolder1 = AddCommand(FileMenu, "Addfolder1", QStringLiteral("Add folder"), QKeySequence(Qt::CTRL | Qt::Key_F), small.Icon(1));
  N6 = AddSeparator(FileMenu, "N6");
  Startconversion1 = AddCommand(FileMenu, "Startconversion1", QStringLiteral("Start conversion"), none, Picture("start_small"));
  N4 = AddSeparator(FileMenu, "N4");
  Exit = AddCommand(FileMenu, "Exit", QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::Key_W), Picture("exit"));

  EditMenu = AddMenu(MainMenu1, "EditMenu", QStringLiteral("&Edit"));
  Selectallimages1 = AddCommand(EditMenu, "Selectallimages1", QStringLiteral("Select all"), none, small.Icon(14));
  Deselectall1 = AddCommand(EditMenu, "Deselectall1", QStringLiteral("Deselect all"), none, small.Icon(15));
  InverseSelection1 = AddCommand(EditMenu, "InverseSelection1", QStringLiteral("Inverse selection"), none, {});
  N3 = AddSeparator(EditMenu, "N3");
  Sortbyname1 = AddCommand(EditMenu, "Sortbyname1", QStringLiteral("Sort by name"), none, {});
  Removeduplications1 = AddCommand(EditMenu, "Removeduplications1", QStringLiteral("Remove duplications"), none, {});
  Removeselected1 = AddCommand(EditMenu, "Removeselected1", QStringLiteral("Remove selected"), none, small.Icon(8));
  Clearlist1 = AddCommand(EditMenu, "Clearlist1", QStringLiteral("Clear list"), none, small.Icon(9));
  N5 = AddSeparator(EditMenu, "N5");
  // Show grid starts checked to match the grid lines the list is created with.
  MenuItemShowgrid = AddCommand(EditMenu, "MenuItemShowgrid", QStringLiteral("Show grid"), QKeySequence(Qt::CTRL | Qt::Key_G), {});
  MenuItemShowgrid->setCheckable(true);
  MenuItemShowgrid->setChecked(true);

  AnimationMenu = AddMenu(MainMenu1, "AnimationMenu", QStringLiteral("&Animation"));
  Playanimation1 = AddCommand(AnimationMenu, "Playanimation1", QStringLiteral("Play animation"), QKeySequence(Qt::CTRL | Qt::Key_P), Picture("play_menu"));
  Pauseanimation1 = AddCommand(AnimationMenu, "Pauseanimation1", QStringLiteral("Pause animation"), QKeySequence(Qt::CTRL | Qt::Key_U), Picture("pause_menu"));
  N7 = AddSeparator(AnimationMenu, "N7");
  Loopanimation1 = AddCommand(AnimationMenu, "Loopanimation1", QStringLiteral("Loop animation"), none, {});
  Loopanimation1->setCheckable(true);
  // Loop animation also starts checked and flips itself on each trigger.
  Loopanimation1->setChecked(true);

  HelpMenu = AddMenu(MainMenu1, "HelpMenu", QStringLiteral("&Help"));
  Website = AddCommand(HelpMenu, "Website", QStringLiteral("Website"), none, small.Icon(10));
  Videotutorial1 = AddCommand(HelpMenu, "Videotutorial1", QStringLiteral("Video tutorial"), none, small.Icon(16));
  Videotutorial1->setVisible(false);  // shown by the update check when a tutorial exists
  Feedback1 = AddCommand(HelpMenu, "Feedback1", QStringLiteral("Feedback"), none, Picture("feedback"));
  N1 = AddSeparator(HelpMenu, "N1");
  Donate1 = AddCommand(HelpMenu, "Donate1", QStringLiteral("Donate"), QKeySequence(Qt::CTRL | Qt::Key_D), Picture("donate_small"));
  N2 = AddSeparator(HelpMenu, "N2");
  About1 = AddCommand(HelpMenu, "About1", QStringLiteral("About"), QKeySequence(Qt::CTRL | Qt::Key_B), Picture("about"));

  // The shortcuts belong to the whole window, whichever control has the focus.
  for (QMenu* menu : {FileMenu, EditMenu, AnimationMenu, HelpMenu}) {
    // The loop also takes the separators, which carry no shortcut; it must run after the last
    // command is added, since a later command would get neither the window context nor the window.
    for (QAction* action : menu->actions()) {
      action->setShortcutContext(Qt::WindowShortcut);
      addAction(action);
    }
  }
}

// EnterBusyState and LeaveBusyState call this for each menu of the busy set, turning whole menus
// off and back on around a job.
void TMainForm::SetMenuEnabled(QMenu* menu, bool enabled) {
  // Qt still fires a command's shortcut when only its menu is disabled, so the
  // commands are switched with it; each command's own state is kept aside
  // while the menu is off and given back when it comes on.
  static const char* const kSavedState = "tarnwellEnabledBeforeMenuOff";
  // Returning when nothing changes keeps repeated calls harmless: a second disable would otherwise
  // overwrite the saved states with false, and every command would stay off when the menu came
  // back.
  if (menu->isEnabled() == enabled) {
    return;
  }
  for (QAction* action : menu->actions()) {
    if (!enabled) {
      action->setProperty(kSavedState, action->isEnabled());
      action->setEnabled(false);
    } else {
      const QVariant saved = action->property(kSavedState);
      // A command with no saved state comes back enabled; clearing the property afterwards means
      // the next off–on cycle saves afresh instead of reusing an old value.
      action->setEnabled(saved.isValid() ? saved.toBool() : true);
      action->setProperty(kSavedState, QVariant());
    }
  }
  // Both the menu and its title in the bar are switched, so a disabled menu can neither be opened
  // nor reached with its Alt letter.
  menu->setEnabled(enabled);
  menu->menuAction()->setEnabled(enabled);
}

}  // namespace tarnwell::ui
