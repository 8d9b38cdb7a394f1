// TMainForm: wiring of the controls and menus to their handlers, and the
// handlers themselves. Menu commands that repeat a button click that button,
// so both run the same code. Handlers whose behaviour comes with later work
// are present and do nothing yet.
#include "ui/main_window.h"

#include "ui/image_list_model.h"
#include "ui/toolkit/buttons.h"
#include "ui/toolkit/filename_edit.h"
#include "ui/toolkit/image_view.h"
#include "ui/toolkit/list_view.h"
#include "ui/toolkit/panel.h"
#include "ui/toolkit/picture.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

namespace tarnwell::ui {

// Each control signal and menu action is connected once to its handler on this window; Qt does not
// merge repeated connections, so calling this twice would run every handler twice per event.
void TMainForm::ConnectHandlers() {
  connect(sPanel1, &TPanel::Resized, this, &TMainForm::sPanel1Resize);

  connect(sBitBtnAddImage, &QPushButton::clicked, this, &TMainForm::sBitBtnAddImageClick);
  connect(sBitBtnAddFolder, &QPushButton::clicked, this, &TMainForm::sBitBtnAddFolderClick);
  connect(sButtonRemove, &QPushButton::clicked, this, &TMainForm::sButtonRemoveClick);
  connect(sBitBtnClear, &QPushButton::clicked, this, &TMainForm::sBitBtnClearClick);
  connect(sBitBtnTutorial, &QPushButton::clicked, this, &TMainForm::sBitBtnTutorialClick);
  connect(sButtonSelectAll, &QPushButton::clicked, this, &TMainForm::sButtonSelectAllClick);
  connect(sButtonDeselectAll, &QPushButton::clicked, this, &TMainForm::sButtonDeselectAllClick);
  connect(sButtonInverseSelection, &QPushButton::clicked, this, &TMainForm::sButtonInverseSelectionClick);
  connect(sButtonMoveUp, &QPushButton::clicked, this, &TMainForm::sButtonMoveUpClick);
  connect(sButtonMoveDown, &QPushButton::clicked, this, &TMainForm::sButtonMoveDownClick);
  // The counter under the list follows the model's Changed signal rather than the buttons, so rows
  // added by the loading job, removed, cleared or moved all refresh it through
  // sListViewImagesChange.
  connect(ImageListModel, &TImageListModel::Changed, this, &TMainForm::sListViewImagesChange);
  // This is a plain member pointer handed to the list, not a connection: the list calls it for
  // each row it paints, and odd rows are tinted to 96 per cent, so row 1 and row 3 are shaded
  // while rows 0 and 2 keep the background.
  sListViewImages->SetOnCustomDrawItem(&TMainForm::sListViewImagesCustomDrawItem);
  // Highlighting a row previews it; the move buttons clear both the highlight and PreviewFileName,
  // so the next highlight previews afresh.
  connect(sListViewImages, &TListView::HighlightChanged, this, &TMainForm::SelectImageFromList);

  connect(sBitBtnPreviewPrev, &QPushButton::clicked, this, &TMainForm::sBitBtnPreviewPrevClick);
  connect(sBitBtnPreviewNext, &QPushButton::clicked, this, &TMainForm::sBitBtnPreviewNextClick);
  connect(tImage32Preview, &TImageView::Resized, this, &TMainForm::PreviewResize);
  connect(sPanel10, &TPanel::MouseMoved, this, &TMainForm::sPanel10MouseMove);
  connect(ImagePlayAnim2, &TImage::Clicked, this, &TMainForm::ImagePlayAnim2Click);
  connect(ImagePlayAnim2, &TImage::MouseMoved, this, &TMainForm::ImagePlayAnim2MouseMove);
  connect(ImagePauseAnim2, &TImage::Clicked, this, &TMainForm::ImagePauseAnim2Click);
  connect(ImagePauseAnim2, &TImage::MouseMoved, this, &TMainForm::ImagePauseAnim2MouseMove);

  // One handler serves both captions: sBitBtnStartClick checks for a running conversion or reading
  // job first, so while the button reads "Stop" the same click cancels instead of starting.
  connect(sBitBtnStart, &QPushButton::clicked, this, &TMainForm::sBitBtnStartClick);
  connect(ImageClearOutput, &TImage::Clicked, this, &TMainForm::ImageClearOutputClick);
  connect(sFilenameEditOutput, &TFilenameEdit::Clicked, this, &TMainForm::sFilenameEditOutputClick);
  // textChanged fires for typed edits and for text set in code alike, so SetOutputPDF sees every
  // change of the output path.
  connect(sFilenameEditOutput, &QLineEdit::textChanged, this, &TMainForm::SetOutputPDF);
  connect(sFilenameEditOutput, &TFilenameEdit::AfterDialog, this, &TMainForm::AfterDialog);
  // After every flip, however made (click, key, assistive tool).
  connect(sSpeedButtonOpenPDF, &QToolButton::toggled, this, &TMainForm::sSpeedButtonOpenPDFClick);
  connect(ImageDonate, &TImage::Clicked, this, &TMainForm::ImageDonateClick);
  connect(sLabelFXWebpage, &TImage::Clicked, this, &TMainForm::ClickWebpageFX);

  // Most menu commands call click() on their button, which emits clicked and so runs the button's
  // handler; click() does nothing on a disabled button, so such a command is inert while its
  // button is off.
  connect(Addimage1, &QAction::triggered, this, &TMainForm::Addimage1Click);
  connect(Addfolder1, &QAction::triggered, this, &TMainForm::Addfolder1Click);
  connect(Startconversion1, &QAction::triggered, this, &TMainForm::Startconversion1Click);
  connect(Exit, &QAction::triggered, this, &TMainForm::ExitClick);
  connect(Selectallimages1, &QAction::triggered, this, &TMainForm::Selectallimages1Click);
  connect(Deselectall1, &QAction::triggered, this, &TMainForm::Deselectall1Click);
  connect(InverseSelection1, &QAction::triggered, this, &TMainForm::InverseSelection1Click);
  // Remove duplications has no button: its handler does nothing on an empty list and otherwise
  // reports whether any repeats were removed.
  connect(Removeduplications1, &QAction::triggered, this, &TMainForm::Removeduplications1Click);
  connect(Removeselected1, &QAction::triggered, this, &TMainForm::Removeselected1Click);
  connect(Clearlist1, &QAction::triggered, this, &TMainForm::Clearlist1Click);
  // The action is checkable, so its check has already flipped when triggered fires, and the
  // handler reads the new state from isChecked.
  connect(MenuItemShowgrid, &QAction::triggered, this, &TMainForm::MenuItemShowgridClick);
  connect(Playanimation1, &QAction::triggered, this, &TMainForm::Playanimation1Click);
  connect(Pauseanimation1, &QAction::triggered, this, &TMainForm::Pauseanimation1Click);
  connect(Loopanimation1, &QAction::triggered, this, &TMainForm::Loopanimation1Click);
  connect(Website, &QAction::triggered, this, &TMainForm::WebsiteClick);
  connect(Videotutorial1, &QAction::triggered, this, &TMainForm::Videotutorial1Click);
  connect(Feedback1, &QAction::triggered, this, &TMainForm::Feedback1Click);
  connect(Donate1, &QAction::triggered, this, &TMainForm::Donate1Click);
  connect(About1, &QAction::triggered, this, &TMainForm::About1Click);
}

// Every adjacent pair in the list is linked in turn, so the 27 widgets here take 26 calls and the
// last widget's successor stays as Qt had it.
void TMainForm::SetTabOrder() {
  // The design's order, with the picture controls at their places in the
  // layout so that every command can be reached from the keyboard; hidden
  // controls are passed over.
  const std::vector<QWidget*> order = {
      sBitBtnAddImage,      sBitBtnAddFolder,  sButtonRemove,     sBitBtnClear,
      sBitBtnTutorial,      sListViewImages,   sButtonSelectAll,  sButtonDeselectAll,
      sButtonInverseSelection, sButtonMoveUp,  sButtonMoveDown,   sBitBtnPreviewPrev,
      sBitBtnPreviewNext,   sCheckBoxShowPreviewDuringConversion, ImagePlayAnim2,
      ImagePauseAnim2,      ImageClearOutput,  sFilenameEditOutput, sSpeedButtonOpenPDF,
      sBitBtnStart,         sEditTextTitle,    sEditAuthor,       sEditSubject,
      sEditKeywords,        sCheckBoxThumbnails, ImageDonate,     sLabelFXWebpage};
  // Starting at 1 gives the first widget no predecessor; a list of zero or one widget makes no
  // call.
  for (std::size_t i = 1; i < order.size(); ++i) {
    QWidget::setTabOrder(order[i - 1], order[i]);
  }
}


// ---- Menu commands that repeat a button ----
void TMainForm::Addimage1Click() { sBitBtnAddImage->click(); }
void TMainForm::Addfolder1Click() { sBitBtnAddFolder->click(); }
void TMainForm::Selectallimages1Click() { sButtonSelectAll->click(); }
void TMainForm::Deselectall1Click() { sButtonDeselectAll->click(); }
void TMainForm::InverseSelection1Click() { sButtonInverseSelection->click(); }
// Going through the button means the menu command asks the same confirmation and clears the
// preview exactly as the button does.
void TMainForm::Removeselected1Click() { sButtonRemove->click(); }
// Clear list likewise asks first and does nothing when the list is empty.
void TMainForm::Clearlist1Click() { sBitBtnClear->click(); }

// ---- Commands of this window ----
void TMainForm::ExitClick() { close(); }

}  // namespace tarnwell::ui
