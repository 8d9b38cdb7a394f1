// The lower right corner of the window: the document's Title, Author, Subject
// and Keywords with the Thumbnails check box and the two output choices, "Frames
// as shown" and "Keep palette (smaller file)" ("PDF Properties"), the output file
// with its clear icon and the open-after toggle ("Output PDF"), and the Start
// button, which reads "Stop" while a job runs.
//
// The widgets are built into the panel given, whose widget tree owns them; this
// part keeps them to itself, and what they hold reaches the rest of the window
// through the calls below. The part must go before its widgets. UI thread only.
#pragma once

#include "ui/busy_kind.h"

#include "jobs/conversion_host.h"

#include <QObject>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace tarnwell::ui {

class TButton;
class TCheckBox;
class TFilenameEdit;
class TIconList;
class TImage;
class TPanel;

class TDocumentPart final : public QObject {
  Q_OBJECT

 public:
  // Builds the controls into a new panel sPanel6 inside `parent`. The icon lists
  // give Start its two pictures (`large`: 0 start, 1 stop), the output edit's
  // button its two (`glyphs`: 0 normal, 1 hot and pressed) and the toggle its one
  // (`small`, index 18); they must outlive the part.
  TDocumentPart(QWidget* parent, const TIconList& large, const TIconList& glyphs, const TIconList& small);

  // The panel holding everything, for the window to dock.
  [[nodiscard]] TPanel* Panel() const { return sPanel6; }

  // What a conversion takes from here: the four texts in the program's ANSI code
  // page, Thumbnails, the two output choices, the open-after toggle and the
  // output path as the file system's bytes. The rows are not touched.
  void TakeInputs(jobs::TConversionInputs& inputs) const;
  // The output path as the edit shows it; empty when none is chosen.
  [[nodiscard]] QString OutputPath() const;
  // The folder the output's save dialog opens in while no output is chosen: the
  // folder of the file chosen last.
  [[nodiscard]] QString OutputFolder() const;
  void SetOutputFolder(const QString& folder);

  // Start's part of the busy states: it reads "Stop" with its stop picture; a
  // conversion switches its focus frame on for good, a reading gives it the
  // keyboard focus. Leaving gives back "Start" and its picture.
  void EnterBusyState(TBusyKind kind);
  void LeaveBusyState();
  // Start's click action, exactly as if it were pressed.
  void ClickStart();

 signals:
  // Start was pressed (a click, a key, an assistive tool, ClickStart()).
  void StartClicked();

 private:
  void CreatePdfProperties();
  void CreateOutput(const TIconList& glyphs, const TIconList& small);

  // The output edit's OnChange: its hint is its text.
  void SetOutputPDF();
  // A click on the output edit: the focus goes to Start, then the save dialog opens.
  void sFilenameEditOutputClick();
  // After the output dialog, confirmed or not: the focus goes on to Thumbnails.
  void AfterDialog();
  void ImageClearOutputClick();
  // After every flip of the open-after toggle: its hint says on or off.
  void sSpeedButtonOpenPDFClick();

  const TIconList& large_;
  TPanel* sPanel6 = nullptr;
  QGroupBox* sGroupBox5 = nullptr;
  QLabel* sLabelTitle = nullptr;
  QLabel* sLabel1 = nullptr;
  QLabel* sLabelSubject = nullptr;
  QLabel* sLabelKeywords = nullptr;
  QLineEdit* sEditTextTitle = nullptr;
  QLineEdit* sEditAuthor = nullptr;
  QLineEdit* sEditSubject = nullptr;
  QLineEdit* sEditKeywords = nullptr;
  TCheckBox* sCheckBoxThumbnails = nullptr;
  TCheckBox* sCheckBoxFramesAsShown = nullptr;
  TCheckBox* sCheckBoxKeepPalette = nullptr;
  QGroupBox* sGroupBox4 = nullptr;
  TImage* ImageClearOutput = nullptr;
  TFilenameEdit* sFilenameEditOutput = nullptr;
  QToolButton* sSpeedButtonOpenPDF = nullptr;
  TButton* sBitBtnStart = nullptr;
};

}  // namespace tarnwell::ui
