// The window's controls and menu commands as tests reach them: by their object
// names, which stay the controls' long-standing names (assistive tools find them
// by their accessible names, which other tests check). A control that is not
// there fails the test.
#pragma once

#include "ui/main_form.h"
#include "ui/toolkit/animated_picture.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/filename_edit.h"
#include "ui/toolkit/image_view.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tarnwell::test_support {

// Test helper that hands out typed pointers to a window's child widgets, menus and actions. Each
// accessor searches for the object again on every call and keeps no cached pointer, so a window
// whose controls are rebuilt is seen afresh on the next call. Subclasses can override Window() to
// send every lookup to a different window.
class TWindowControls {
 public:
  // With no window, every accessor returns null and records a failure, unless a subclass overrides
  // Window() to supply one.
  TWindowControls() = default;
  // Only the address is stored; the window is neither owned nor deleted here, so it must outlive
  // this object or every later lookup reads a dangling pointer.
  explicit TWindowControls(const QObject& window) : window_(&window) {}
  // Virtual so that a fixture subclass overriding Window() is destroyed properly through a base
  // pointer.
  virtual ~TWindowControls() = default;

  // The object of type T named `name` in the window; null, and a failure, when there is none.
  template <class T>
  T* Named(const char* name) const {
    // Read through the virtual Window() rather than window_ directly, so an overriding fixture
    // decides which window is searched on each call.
    const QObject* window = Window();
    // findChild walks all descendants, not just direct children, and matches on both name and type
    // through qobject_cast, so a subclass counts as T: Named<QFrame>("sSplitter1") would find the
    // splitter, because QSplitter derives from QFrame. The name is converted as Latin-1, so names
    // must be plain Latin-1 text.
    T* found = window == nullptr ? nullptr : window->findChild<T*>(QString::fromLatin1(name));
    // A null window and a missing or wrongly typed control end up here alike and produce the same
    // message.
    if (found == nullptr) {
      // ADD_FAILURE is non-fatal: the test keeps running, so callers must check for null before
      // dereferencing the result.
      ADD_FAILURE() << "the window has no " << name;
    }
    return found;
  }

  // Each accessor fixes both the object name and the expected type; the string must equal the
  // object's name exactly, including case.
  QFrame* sPanel1() const { return Named<QFrame>("sPanel1"); }
  QFrame* sPanel4() const { return Named<QFrame>("sPanel4"); }
  QFrame* sPanel2() const { return Named<QFrame>("sPanel2"); }
  QFrame* sPanel8() const { return Named<QFrame>("sPanel8"); }
  QFrame* sPanel5() const { return Named<QFrame>("sPanel5"); }
  QFrame* sPanel7() const { return Named<QFrame>("sPanel7"); }
  QFrame* sPanelPreviewImage() const { return Named<QFrame>("sPanelPreviewImage"); }
  QFrame* sPanelContent() const { return Named<QFrame>("sPanelContent"); }
  QFrame* sPanel10() const { return Named<QFrame>("sPanel10"); }
  QFrame* sPanel6() const { return Named<QFrame>("sPanel6"); }
  // Any object named sSplitter1 that is not a QSplitter, such as a plain QFrame, is reported
  // missing.
  QSplitter* sSplitter1() const { return Named<QSplitter>("sSplitter1"); }
  QStatusBar* sStatusBar1() const { return Named<QStatusBar>("sStatusBar1"); }
  QMenuBar* MainMenu1() const { return Named<QMenuBar>("MainMenu1"); }
  QPushButton* sBitBtnAddImage() const { return Named<QPushButton>("sBitBtnAddImage"); }
  QPushButton* sBitBtnAddFolder() const { return Named<QPushButton>("sBitBtnAddFolder"); }
  QPushButton* sButtonRemove() const { return Named<QPushButton>("sButtonRemove"); }
  QPushButton* sBitBtnClear() const { return Named<QPushButton>("sBitBtnClear"); }
  QPushButton* sBitBtnTutorial() const { return Named<QPushButton>("sBitBtnTutorial"); }
  QPushButton* sButtonSelectAll() const { return Named<QPushButton>("sButtonSelectAll"); }
  QPushButton* sButtonDeselectAll() const { return Named<QPushButton>("sButtonDeselectAll"); }
  QPushButton* sButtonInverseSelection() const { return Named<QPushButton>("sButtonInverseSelection"); }
  QPushButton* sButtonMoveUp() const { return Named<QPushButton>("sButtonMoveUp"); }
  QPushButton* sButtonMoveDown() const { return Named<QPushButton>("sButtonMoveDown"); }
  QPushButton* sBitBtnPreviewPrev() const { return Named<QPushButton>("sBitBtnPreviewPrev"); }
  QPushButton* sBitBtnPreviewNext() const { return Named<QPushButton>("sBitBtnPreviewNext"); }
  // Looked up as the project's TButton, so a plain QPushButton carrying this name would fail the
  // qobject_cast and be reported missing.
  tarnwell::ui::TButton* sBitBtnStart() const { return Named<tarnwell::ui::TButton>("sBitBtnStart"); }
  QTableView* sListViewImages() const { return Named<QTableView>("sListViewImages"); }
  QLabel* sLabelListInfo() const { return Named<QLabel>("sLabelListInfo"); }
  QLabel* sLabelName() const { return Named<QLabel>("sLabelName"); }
  QLabel* sLabelHint() const { return Named<QLabel>("sLabelHint"); }
  QLabel* sLabelScale() const { return Named<QLabel>("sLabelScale"); }
  QLabel* sLabelProperties() const { return Named<QLabel>("sLabelProperties"); }
  QLabel* sLabelTitle() const { return Named<QLabel>("sLabelTitle"); }
  QLabel* sLabel1() const { return Named<QLabel>("sLabel1"); }
  QLabel* sLabelSubject() const { return Named<QLabel>("sLabelSubject"); }
  QLabel* sLabelKeywords() const { return Named<QLabel>("sLabelKeywords"); }
  QLabel* sLabelFXProcessing() const { return Named<QLabel>("sLabelFXProcessing"); }
  QLabel* sLabelFXCurrentImage() const { return Named<QLabel>("sLabelFXCurrentImage"); }
  QCheckBox* sCheckBoxShowPreviewDuringConversion() const { return Named<QCheckBox>("sCheckBoxShowPreviewDuringConversion"); }
  // These three use the project's TCheckBox type, unlike the plain QCheckBox lookup just above.
  tarnwell::ui::TCheckBox* sCheckBoxThumbnails() const { return Named<tarnwell::ui::TCheckBox>("sCheckBoxThumbnails"); }
  tarnwell::ui::TCheckBox* sCheckBoxFramesAsShown() const { return Named<tarnwell::ui::TCheckBox>("sCheckBoxFramesAsShown"); }
  tarnwell::ui::TCheckBox* sCheckBoxKeepPalette() const { return Named<tarnwell::ui::TCheckBox>("sCheckBoxKeepPalette"); }
  QToolButton* ImagePlayAnim2() const { return Named<QToolButton>("ImagePlayAnim2"); }
  QToolButton* ImagePauseAnim2() const { return Named<QToolButton>("ImagePauseAnim2"); }
  QToolButton* ImageClearOutput() const { return Named<QToolButton>("ImageClearOutput"); }
  QToolButton* ImageDonate() const { return Named<QToolButton>("ImageDonate"); }
  // Despite its label-like name, this object is expected to be a QToolButton; the type argument
  // decides the match, not the name.
  QToolButton* sLabelFXWebpage() const { return Named<QToolButton>("sLabelFXWebpage"); }
  // Project-specific view types are matched the same way, through qobject_cast, so they must carry
  // the Q_OBJECT meta-object for the lookup to succeed.
  tarnwell::ui::TImageView* tImage32Preview() const { return Named<tarnwell::ui::TImageView>("tImage32Preview"); }
  tarnwell::ui::TAnimatedPicture* ImageAnimatedGIF() const { return Named<tarnwell::ui::TAnimatedPicture>("ImageAnimatedGIF"); }
  QGroupBox* sGroupBox5() const { return Named<QGroupBox>("sGroupBox5"); }
  QGroupBox* sGroupBox4() const { return Named<QGroupBox>("sGroupBox4"); }
  tarnwell::ui::TFilenameEdit* sFilenameEditOutput() const { return Named<tarnwell::ui::TFilenameEdit>("sFilenameEditOutput"); }
  QToolButton* sSpeedButtonOpenPDF() const { return Named<QToolButton>("sSpeedButtonOpenPDF"); }
  QLineEdit* sEditTextTitle() const { return Named<QLineEdit>("sEditTextTitle"); }
  QLineEdit* sEditAuthor() const { return Named<QLineEdit>("sEditAuthor"); }
  QLineEdit* sEditSubject() const { return Named<QLineEdit>("sEditSubject"); }
  QLineEdit* sEditKeywords() const { return Named<QLineEdit>("sEditKeywords"); }
  QProgressBar* sGaugeProcess() const { return Named<QProgressBar>("sGaugeProcess"); }
  // Menus are found only if their QObject parent chain leads back to the window; a menu created
  // without such a parent would be reported missing.
  QMenu* FileMenu() const { return Named<QMenu>("FileMenu"); }
  QMenu* EditMenu() const { return Named<QMenu>("EditMenu"); }
  QMenu* AnimationMenu() const { return Named<QMenu>("AnimationMenu"); }
  QMenu* HelpMenu() const { return Named<QMenu>("HelpMenu"); }
  // Actions are found in the same way as widgets: through the window's object tree by name, not
  // through the menus that show them.
  QAction* Addimage1() const { return Named<QAction>("Addimage1"); }
  QAction* Addfolder1() const { return Named<QAction>("Addfolder1"); }
  QAction* Startconversion1() const { return Named<QAction>("Startconversion1"); }
  QAction* Exit() const { return Named<QAction>("Exit"); }
  QAction* Selectallimages1() const { return Named<QAction>("Selectallimages1"); }
  QAction* Deselectall1() const { return Named<QAction>("Deselectall1"); }
  QAction* InverseSelection1() const { return Named<QAction>("InverseSelection1"); }
  QAction* Sortbyname1() const { return Named<QAction>("Sortbyname1"); }
  QAction* Removeduplications1() const { return Named<QAction>("Removeduplications1"); }
  QAction* Removeselected1() const { return Named<QAction>("Removeselected1"); }
  QAction* Clearlist1() const { return Named<QAction>("Clearlist1"); }
  QAction* MenuItemShowgrid() const { return Named<QAction>("MenuItemShowgrid"); }
  QAction* Playanimation1() const { return Named<QAction>("Playanimation1"); }
  QAction* Pauseanimation1() const { return Named<QAction>("Pauseanimation1"); }
  QAction* Loopanimation1() const { return Named<QAction>("Loopanimation1"); }
  QAction* Website() const { return Named<QAction>("Website"); }
  QAction* Videotutorial1() const { return Named<QAction>("Videotutorial1"); }
  QAction* Feedback1() const { return Named<QAction>("Feedback1"); }
  QAction* Donate1() const { return Named<QAction>("Donate1"); }
  QAction* About1() const { return Named<QAction>("About1"); }

 protected:
  // The window searched; a fixture whose window changes from test to test says which.
  virtual const QObject* Window() const { return window_; }

 private:
  // Stays null for default-built instances; never owned.
  const QObject* window_ = nullptr;
};

}  // namespace tarnwell::test_support
