// The window's controls and menu commands as tests reach them: by their object
// names, the names the window's design gives them (assistive tools find them by
// their accessible names, which other tests check). A control that is not there
// fails the test.
#pragma once

#include "ui/main_window.h"
#include "ui/toolkit/animated_picture.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/filename_edit.h"
#include "ui/toolkit/image_view.h"
#include "ui/toolkit/list_view.h"
#include "ui/toolkit/panel.h"
#include "ui/toolkit/picture.h"
#include "ui/toolkit/splitter.h"
#include "ui/toolkit/status_bar.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tarnwell::test_support {

class TWindowControls {
 public:
  TWindowControls() = default;
  explicit TWindowControls(const QObject& window) : window_(&window) {}
  virtual ~TWindowControls() = default;

  // The object of type T named `name` in the window; null, and a failure, when there is none.
  template <class T>
  T* Named(const char* name) const {
    const QObject* window = Window();
    T* found = window == nullptr ? nullptr : window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
      ADD_FAILURE() << "the window has no " << name;
    }
    return found;
  }

  tarnwell::ui::TPanel* sPanel1() const { return Named<tarnwell::ui::TPanel>("sPanel1"); }
  tarnwell::ui::TPanel* sPanel4() const { return Named<tarnwell::ui::TPanel>("sPanel4"); }
  tarnwell::ui::TPanel* sPanel2() const { return Named<tarnwell::ui::TPanel>("sPanel2"); }
  tarnwell::ui::TPanel* sPanel8() const { return Named<tarnwell::ui::TPanel>("sPanel8"); }
  tarnwell::ui::TPanel* sPanel5() const { return Named<tarnwell::ui::TPanel>("sPanel5"); }
  tarnwell::ui::TPanel* sPanel11() const { return Named<tarnwell::ui::TPanel>("sPanel11"); }
  tarnwell::ui::TPanel* sPanel12() const { return Named<tarnwell::ui::TPanel>("sPanel12"); }
  tarnwell::ui::TPanel* sPanel7() const { return Named<tarnwell::ui::TPanel>("sPanel7"); }
  tarnwell::ui::TPanel* sPanelPreviewImage() const { return Named<tarnwell::ui::TPanel>("sPanelPreviewImage"); }
  tarnwell::ui::TPanel* sPanel9() const { return Named<tarnwell::ui::TPanel>("sPanel9"); }
  tarnwell::ui::TPanel* sPanelContent() const { return Named<tarnwell::ui::TPanel>("sPanelContent"); }
  tarnwell::ui::TPanel* sPanel10() const { return Named<tarnwell::ui::TPanel>("sPanel10"); }
  tarnwell::ui::TPanel* sPanel6() const { return Named<tarnwell::ui::TPanel>("sPanel6"); }
  tarnwell::ui::TSplitter* sSplitter1() const { return Named<tarnwell::ui::TSplitter>("sSplitter1"); }
  tarnwell::ui::TStatusBar* sStatusBar1() const { return Named<tarnwell::ui::TStatusBar>("sStatusBar1"); }
  QMenuBar* MainMenu1() const { return Named<QMenuBar>("MainMenu1"); }
  tarnwell::ui::TButton* sBitBtnAddImage() const { return Named<tarnwell::ui::TButton>("sBitBtnAddImage"); }
  tarnwell::ui::TButton* sBitBtnAddFolder() const { return Named<tarnwell::ui::TButton>("sBitBtnAddFolder"); }
  tarnwell::ui::TButton* sButtonRemove() const { return Named<tarnwell::ui::TButton>("sButtonRemove"); }
  tarnwell::ui::TButton* sBitBtnClear() const { return Named<tarnwell::ui::TButton>("sBitBtnClear"); }
  tarnwell::ui::TButton* sBitBtnTutorial() const { return Named<tarnwell::ui::TButton>("sBitBtnTutorial"); }
  tarnwell::ui::TButton* sButtonSelectAll() const { return Named<tarnwell::ui::TButton>("sButtonSelectAll"); }
  tarnwell::ui::TButton* sButtonDeselectAll() const { return Named<tarnwell::ui::TButton>("sButtonDeselectAll"); }
  tarnwell::ui::TButton* sButtonInverseSelection() const { return Named<tarnwell::ui::TButton>("sButtonInverseSelection"); }
  tarnwell::ui::TButton* sButtonMoveUp() const { return Named<tarnwell::ui::TButton>("sButtonMoveUp"); }
  tarnwell::ui::TButton* sButtonMoveDown() const { return Named<tarnwell::ui::TButton>("sButtonMoveDown"); }
  tarnwell::ui::TButton* sBitBtnPreviewPrev() const { return Named<tarnwell::ui::TButton>("sBitBtnPreviewPrev"); }
  tarnwell::ui::TButton* sBitBtnPreviewNext() const { return Named<tarnwell::ui::TButton>("sBitBtnPreviewNext"); }
  tarnwell::ui::TButton* sBitBtnStart() const { return Named<tarnwell::ui::TButton>("sBitBtnStart"); }
  tarnwell::ui::TListView* sListViewImages() const { return Named<tarnwell::ui::TListView>("sListViewImages"); }
  QLabel* sLabelListInfo() const { return Named<QLabel>("sLabelListInfo"); }
  QLabel* sLabelName() const { return Named<QLabel>("sLabelName"); }
  QLabel* sLabelScale() const { return Named<QLabel>("sLabelScale"); }
  QLabel* sLabelProperties() const { return Named<QLabel>("sLabelProperties"); }
  QLabel* sLabelTitle() const { return Named<QLabel>("sLabelTitle"); }
  QLabel* sLabel1() const { return Named<QLabel>("sLabel1"); }
  QLabel* sLabelSubject() const { return Named<QLabel>("sLabelSubject"); }
  QLabel* sLabelKeywords() const { return Named<QLabel>("sLabelKeywords"); }
  QLabel* sLabelFXProcessing() const { return Named<QLabel>("sLabelFXProcessing"); }
  QLabel* sLabelFXCurrentImage() const { return Named<QLabel>("sLabelFXCurrentImage"); }
  QWidget* WebBrowserPlayer() const { return Named<QWidget>("WebBrowserPlayer"); }
  tarnwell::ui::TCheckBox* sCheckBoxShowPreviewDuringConversion() const { return Named<tarnwell::ui::TCheckBox>("sCheckBoxShowPreviewDuringConversion"); }
  tarnwell::ui::TCheckBox* sCheckBoxThumbnails() const { return Named<tarnwell::ui::TCheckBox>("sCheckBoxThumbnails"); }
  tarnwell::ui::TCheckBox* sCheckBoxFramesAsShown() const { return Named<tarnwell::ui::TCheckBox>("sCheckBoxFramesAsShown"); }
  tarnwell::ui::TCheckBox* sCheckBoxKeepPalette() const { return Named<tarnwell::ui::TCheckBox>("sCheckBoxKeepPalette"); }
  tarnwell::ui::TImage* Image2() const { return Named<tarnwell::ui::TImage>("Image2"); }
  tarnwell::ui::TImage* Image3() const { return Named<tarnwell::ui::TImage>("Image3"); }
  tarnwell::ui::TImage* Image4() const { return Named<tarnwell::ui::TImage>("Image4"); }
  tarnwell::ui::TImage* Image5() const { return Named<tarnwell::ui::TImage>("Image5"); }
  tarnwell::ui::TImage* ImagePlayAnim1() const { return Named<tarnwell::ui::TImage>("ImagePlayAnim1"); }
  tarnwell::ui::TImage* ImagePauseAnim1() const { return Named<tarnwell::ui::TImage>("ImagePauseAnim1"); }
  tarnwell::ui::TImage* ImagePlayAnim2() const { return Named<tarnwell::ui::TImage>("ImagePlayAnim2"); }
  tarnwell::ui::TImage* ImagePauseAnim2() const { return Named<tarnwell::ui::TImage>("ImagePauseAnim2"); }
  tarnwell::ui::TImage* ImageClearOutput() const { return Named<tarnwell::ui::TImage>("ImageClearOutput"); }
  tarnwell::ui::TImage* ImageDonate() const { return Named<tarnwell::ui::TImage>("ImageDonate"); }
  tarnwell::ui::TImage* sLabelFXWebpage() const { return Named<tarnwell::ui::TImage>("sLabelFXWebpage"); }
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
  QMenu* FileMenu() const { return Named<QMenu>("FileMenu"); }
  QMenu* EditMenu() const { return Named<QMenu>("EditMenu"); }
  QMenu* AnimationMenu() const { return Named<QMenu>("AnimationMenu"); }
  QMenu* HelpMenu() const { return Named<QMenu>("HelpMenu"); }
  QAction* Addimage1() const { return Named<QAction>("Addimage1"); }
  QAction* Addfolder1() const { return Named<QAction>("Addfolder1"); }
  QAction* N6() const { return Named<QAction>("N6"); }
  QAction* Startconversion1() const { return Named<QAction>("Startconversion1"); }
  QAction* N4() const { return Named<QAction>("N4"); }
  QAction* Exit() const { return Named<QAction>("Exit"); }
  QAction* Selectallimages1() const { return Named<QAction>("Selectallimages1"); }
  QAction* Deselectall1() const { return Named<QAction>("Deselectall1"); }
  QAction* InverseSelection1() const { return Named<QAction>("InverseSelection1"); }
  QAction* N3() const { return Named<QAction>("N3"); }
  QAction* Sortbyname1() const { return Named<QAction>("Sortbyname1"); }
  QAction* Removeduplications1() const { return Named<QAction>("Removeduplications1"); }
  QAction* Removeselected1() const { return Named<QAction>("Removeselected1"); }
  QAction* Clearlist1() const { return Named<QAction>("Clearlist1"); }
  QAction* N5() const { return Named<QAction>("N5"); }
  QAction* MenuItemShowgrid() const { return Named<QAction>("MenuItemShowgrid"); }
  QAction* Playanimation1() const { return Named<QAction>("Playanimation1"); }
  QAction* Pauseanimation1() const { return Named<QAction>("Pauseanimation1"); }
  QAction* N7() const { return Named<QAction>("N7"); }
  QAction* Loopanimation1() const { return Named<QAction>("Loopanimation1"); }
  QAction* Website() const { return Named<QAction>("Website"); }
  QAction* Videotutorial1() const { return Named<QAction>("Videotutorial1"); }
  QAction* Feedback1() const { return Named<QAction>("Feedback1"); }
  QAction* N1() const { return Named<QAction>("N1"); }
  QAction* Donate1() const { return Named<QAction>("Donate1"); }
  QAction* N2() const { return Named<QAction>("N2"); }
  QAction* About1() const { return Named<QAction>("About1"); }

 protected:
  // The window searched; a fixture whose window changes from test to test says which.
  virtual const QObject* Window() const { return window_; }

 private:
  const QObject* window_ = nullptr;
};

}  // namespace tarnwell::test_support
