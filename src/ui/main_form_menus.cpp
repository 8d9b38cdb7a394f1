// TMainForm: the menu bar.
#include "ui/main_form_private.h"
#include "ui/widgets.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace tarnwell::ui {

namespace {

// Creates a command in `menu`, which owns the returned action; an empty key sequence gives it no
// shortcut, and a null picture gives it no icon in the menu.
QAction* AddCommand(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                    const QIcon& picture) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(shortcut);
  action->setIcon(picture);
  action->setIconVisibleInMenu(!picture.isNull());
  return action;
}

// The caption's "&" marks the letter that opens the menu with Alt.
QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& caption) {
  // Menus appear on the bar in the order they are added, so the calls below fix the order File,
  // Edit, Animation, Help.
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

}  // namespace

// Fills every menu and command field; until this runs they are null, and SetMenuEnabled and the
// busy states rely on them being set.
void TMainFormPrivate::CreateMenus() {
  auto* bar = new QMenuBar(&window_);
  bar->setObjectName(QStringLiteral("MainMenu1"));
  window_.setMenuBar(bar);  // the window owns it
  // The empty key sequence passed to commands that have no shortcut.
  const QKeySequence none;

  fileMenu_ = AddMenu(bar, "FileMenu", QStringLiteral("&File"));
  // Ctrl+A goes to Add image, so Select all has no shortcut.
  addImageAction_ = AddCommand(fileMenu_, "Addimage1", QStringLiteral("Add image"), QKeySequence(Qt::CTRL | Qt::Key_A),
                               Picture("add_image"));
  addFolderAction_ = AddCommand(fileMenu_, "Addfolder1", QStringLiteral("Add folder"),
                                QKeySequence(Qt::CTRL | Qt::Key_F), Picture("add_folder"));
  fileMenu_->addSeparator();
  startAction_ = AddCommand(fileMenu_, "Startconversion1", QStringLiteral("Start conversion"), none,
                            Picture("start_small"));
  fileMenu_->addSeparator();
  exitAction_ = AddCommand(fileMenu_, "Exit", QStringLiteral("Exit"), QKeySequence(Qt::CTRL | Qt::Key_W), Picture("exit"));

  editMenu_ = AddMenu(bar, "EditMenu", QStringLiteral("&Edit"));
  selectAllAction_ = AddCommand(editMenu_, "Selectallimages1", QStringLiteral("Select all"), none, Picture("select_all"));
  deselectAllAction_ =
      AddCommand(editMenu_, "Deselectall1", QStringLiteral("Deselect all"), none, Picture("deselect_all"));
  inverseSelectionAction_ = AddCommand(editMenu_, "InverseSelection1", QStringLiteral("Inverse selection"), none, {});
  editMenu_->addSeparator();
  sortByNameAction_ = AddCommand(editMenu_, "Sortbyname1", QStringLiteral("Sort by name"), none, {});
  removeDuplicatesAction_ =
      AddCommand(editMenu_, "Removeduplications1", QStringLiteral("Remove duplications"), none, {});
  removeSelectedAction_ =
      AddCommand(editMenu_, "Removeselected1", QStringLiteral("Remove selected"), none, Picture("remove"));
  clearListAction_ = AddCommand(editMenu_, "Clearlist1", QStringLiteral("Clear list"), none, Picture("clear"));
  editMenu_->addSeparator();
  showGridAction_ = AddCommand(editMenu_, "MenuItemShowgrid", QStringLiteral("Show grid"),
                               QKeySequence(Qt::CTRL | Qt::Key_G), {});
  // Show grid and Loop animation start ticked; their checked state is what the handlers read.
  showGridAction_->setCheckable(true);
  showGridAction_->setChecked(true);

  animationMenu_ = AddMenu(bar, "AnimationMenu", QStringLiteral("&Animation"));
  playAction_ = AddCommand(animationMenu_, "Playanimation1", QStringLiteral("Play animation"),
                           QKeySequence(Qt::CTRL | Qt::Key_P), Picture("play_menu"));
  pauseAction_ = AddCommand(animationMenu_, "Pauseanimation1", QStringLiteral("Pause animation"),
                            QKeySequence(Qt::CTRL | Qt::Key_U), Picture("pause_menu"));
  animationMenu_->addSeparator();
  loopAction_ = AddCommand(animationMenu_, "Loopanimation1", QStringLiteral("Loop animation"), none, {});
  loopAction_->setCheckable(true);
  loopAction_->setChecked(true);

  helpMenu_ = AddMenu(bar, "HelpMenu", QStringLiteral("&Help"));
  websiteAction_ = AddCommand(helpMenu_, "Website", QStringLiteral("Website"), none, Picture("website"));
  tutorialAction_ = AddCommand(helpMenu_, "Videotutorial1", QStringLiteral("Video tutorial"), none, Picture("tutorial"));
  // Hidden until the update check makes it visible.
  tutorialAction_->setVisible(false);  // shown by the update check when a tutorial exists
  feedbackAction_ = AddCommand(helpMenu_, "Feedback1", QStringLiteral("Feedback"), none, Picture("feedback"));
  helpMenu_->addSeparator();
  donateAction_ = AddCommand(helpMenu_, "Donate1", QStringLiteral("Donate"), QKeySequence(Qt::CTRL | Qt::Key_D),
                             Picture("donate_small"));
  helpMenu_->addSeparator();
  aboutAction_ =
      AddCommand(helpMenu_, "About1", QStringLiteral("About"), QKeySequence(Qt::CTRL | Qt::Key_B), Picture("about"));

  // The shortcuts belong to the whole window, whichever control has the focus.
  for (QMenu* menu : {fileMenu_, editMenu_, animationMenu_, helpMenu_}) {
    // actions() lists the separators too, so they are added to the window along with the commands.
    for (QAction* action : menu->actions()) {
      action->setShortcutContext(Qt::WindowShortcut);
      // The window itself must hold each action for Qt::WindowShortcut to fire while the focus is
      // outside the menu bar.
      window_.addAction(action);
    }
  }
}

void TMainFormPrivate::SetMenuEnabled(QMenu* menu, bool enabled) {
  // Qt still fires a command's shortcut when only its menu is disabled, so the
  // commands are switched with it; each command's own state is kept aside
  // while the menu is off and given back when it comes on.
  static const char* const kSavedState = "tarnwellEnabledBeforeMenuOff";
  // A second call with the same state does nothing; otherwise a second disable would save every
  // command as off and lose the states kept by the first.
  if (menu->isEnabled() == enabled) {
    return;
  }
  for (QAction* action : menu->actions()) {
    if (!enabled) {
      // The command's state just before the menu goes off, e.g. Start already disabled, is stored
      // on the action itself.
      action->setProperty(kSavedState, action->isEnabled());
      action->setEnabled(false);
    } else {
      const QVariant saved = action->property(kSavedState);
      // A command with nothing saved, such as one added while the menu was off, comes back
      // enabled; a saved false keeps it disabled after the menu returns.
      action->setEnabled(saved.isValid() ? saved.toBool() : true);
      // Clearing the property makes the next time the menu goes off save the state afresh.
      action->setProperty(kSavedState, QVariant());
    }
  }
  menu->setEnabled(enabled);
  // Disables the menu's title on the bar too, so it can be neither clicked nor opened with its Alt
  // letter.
  menu->menuAction()->setEnabled(enabled);
}

}  // namespace tarnwell::ui
