// The lower right corner of the window: the document's Title, Author, Subject
// and Keywords with the Thumbnails check box and the two output choices, "Frames
// as shown" and "Keep palette (smaller file)" ("PDF Properties"), the output file
// with its clear icon and the open-after toggle ("Output PDF"), and the Start
// button, which reads "Stop" while a job runs.
//
// The settings are group boxes stacked in one column above the output row, so a
// further group of settings is one more box in that column.
//
// The widgets are built into the parent given, whose widget tree owns them; this
// part keeps them to itself, and what they hold reaches the rest of the window
// through the calls below. The part must go before its widgets. UI thread only.
#pragma once

#include "ui/busy_kind.h"

#include "jobs/conversion_host.h"

#include <QObject>
#include <QString>

#include <vector>

class QAbstractButton;
class QFrame;
class QGroupBox;
class QLineEdit;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace tarnwell::ui {

class TButton;
class TCheckBox;
class TFilenameEdit;

class TDocumentPart final : public QObject {
  Q_OBJECT

 public:
  // Builds the controls into a new panel inside `parent`.
  explicit TDocumentPart(QWidget* parent);

  // The panel holding everything, for the window to lay out.
  [[nodiscard]] QFrame* Panel() const { return panel_; }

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

  // The choices that are remembered between runs.
  [[nodiscard]] QAbstractButton& ThumbnailsBox() const;
  [[nodiscard]] QAbstractButton& FramesAsShownBox() const;
  [[nodiscard]] QAbstractButton& KeepPaletteBox() const;
  [[nodiscard]] QAbstractButton& OpenAfterToggle() const;

  // Start's part of the busy states: it reads "Stop" with its stop picture; a
  // conversion switches its focus frame on for good, a reading gives it the
  // keyboard focus. Leaving gives back "Start" and its picture.
  void EnterBusyState(TBusyKind kind);
  void LeaveBusyState();
  // Start's click action, exactly as if it were pressed.
  void ClickStart();

  // The controls a running job disables: the four texts, the three choices and
  // the output's three controls (not Start, which reads "Stop" then).
  [[nodiscard]] std::vector<QWidget*> BusyControls() const;
  // The controls in the order Tab visits them.
  [[nodiscard]] std::vector<QWidget*> TabOrder() const;

 signals:
  // Start was pressed (a click, a key, an assistive tool, ClickStart()).
  void StartClicked();

 private:
  QGroupBox* CreatePdfProperties();
  QGroupBox* CreateOutput();

  // The output edit's text changed: its hint is its text.
  void OnOutputChanged();
  // A click on the output edit: the focus goes to Start, then the save dialog opens.
  void OnOutputClicked();
  // After the output dialog, confirmed or not: the focus goes on to Thumbnails.
  void OnOutputDialogClosed();
  void OnClearOutputClicked();
  // After every flip of the open-after toggle: its hint says on or off.
  void OnOpenAfterToggled();

  QFrame* panel_ = nullptr;
  QLineEdit* titleEdit_ = nullptr;
  QLineEdit* authorEdit_ = nullptr;
  QLineEdit* subjectEdit_ = nullptr;
  QLineEdit* keywordsEdit_ = nullptr;
  TCheckBox* thumbnailsBox_ = nullptr;
  TCheckBox* framesAsShownBox_ = nullptr;
  TCheckBox* keepPaletteBox_ = nullptr;
  QToolButton* clearOutputButton_ = nullptr;
  TFilenameEdit* outputEdit_ = nullptr;
  QToolButton* openAfterToggle_ = nullptr;
  TButton* startButton_ = nullptr;
};

}  // namespace tarnwell::ui
