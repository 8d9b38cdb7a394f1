// The lower right corner of the window: the document's settings in tabs above
// the output file with its clear icon and the open-after toggle ("Output PDF")
// and the Start button, which reads "Stop" while a job runs.
//
// The tabs: "PDF Properties", the document's Title, Author, Subject and Keywords
// with the Thumbnails check box; "Pages", where frames go on pages (TPagesPart);
// "Frames", which frames become pages (TFramesPart); "Output", how the files are
// written: "Frames as shown", "Keep palette (smaller file)", "PDF/A (for
// archiving)", "Leave out the dates", "Slideshow", "Verify after writing" and
// "One PDF per GIF". Only the tab shown takes room, so a further group of
// settings is one more tab.
//
// "One PDF per GIF" turns the output into a folder: the group reads "Output
// folder" and its edit picks folders. Each way keeps its own path, so switching
// back gives the file chosen before.
//
// The widgets are built into the parent given, whose widget tree owns them; this
// part keeps them to itself, and what they hold reaches the rest of the window
// through the calls below. The part must go before its widgets. UI thread only.
#pragma once

#include "ui/busy_kind.h"

#include "jobs/conversion_host.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QAbstractButton;
class QFrame;
class QGroupBox;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QWidget;

namespace tarnwell::ui {

class TButton;
class TCheckBox;
class TFilenameEdit;
class TFramesPart;
class TPagesPart;

// The tabs of the document settings, left to right.
enum class TSettingsTab { Properties, Pages, Frames, Output };

class TDocumentPart final : public QObject {
  Q_OBJECT

 public:
  // Builds the controls into a new panel inside `parent`.
  explicit TDocumentPart(QWidget* parent);
  ~TDocumentPart() override;

  // The panel holding everything, for the window to lay out.
  [[nodiscard]] QFrame* Panel() const { return panel_; }

  // What a conversion takes from here: the four texts in the program's ANSI code
  // page, Thumbnails, the page layout, the frames, the output choices, the
  // open-after toggle, and the output path or folder as the file system's bytes.
  // The rows and the dates' fixed moment (the environment's) are not touched.
  void TakeInputs(jobs::TConversionInputs& inputs) const;
  // The output path (with One PDF per GIF, the folder) as the edit shows it;
  // empty when none is chosen.
  [[nodiscard]] QString OutputPath() const;
  // Whether each GIF becomes a PDF of its own in the output folder.
  [[nodiscard]] bool OneFilePerGif() const;
  // The folder the output's save dialog opens in while no output is chosen: the
  // folder of the file chosen last.
  [[nodiscard]] QString OutputFolder() const;
  void SetOutputFolder(const QString& folder);
  // The folder the output folder's picker opens beside while none is chosen: the
  // one picked last.
  [[nodiscard]] QString PickedOutputFolder() const;
  void SetPickedOutputFolder(const QString& folder);

  // The choices that are remembered between runs.
  [[nodiscard]] QAbstractButton& ThumbnailsBox() const;
  [[nodiscard]] QAbstractButton& FramesAsShownBox() const;
  [[nodiscard]] QAbstractButton& KeepPaletteBox() const;
  [[nodiscard]] QAbstractButton& PdfABox() const;
  [[nodiscard]] QAbstractButton& NoDateBox() const;
  [[nodiscard]] QAbstractButton& SlideshowBox() const;
  [[nodiscard]] QAbstractButton& VerifyBox() const;
  [[nodiscard]] QAbstractButton& EachBox() const;
  [[nodiscard]] QAbstractButton& OpenAfterToggle() const;
  [[nodiscard]] TPagesPart& Pages() const { return *pages_; }
  [[nodiscard]] TFramesPart& Frames() const { return *frames_; }

  // Brings a tab of the settings to the front.
  void ShowSettingsTab(TSettingsTab tab);

  // Start's part of the busy states: it reads "Stop" with its stop picture; a
  // conversion switches its focus frame on for good, a reading gives it the
  // keyboard focus. Leaving gives back "Start" and its picture.
  void EnterBusyState(TBusyKind kind);
  void LeaveBusyState();
  // Start's click action, exactly as if it were pressed.
  void ClickStart();

  // The controls a running job disables: the four texts, Thumbnails, the Pages
  // and Frames tabs, the output choices and the output's three controls (not
  // Start, which reads "Stop" then, nor the tabs themselves: looking at a tab
  // changes nothing).
  [[nodiscard]] std::vector<QWidget*> BusyControls() const;
  // The controls in the order Tab visits them.
  [[nodiscard]] std::vector<QWidget*> TabOrder() const;

 signals:
  // Start was pressed (a click, a key, an assistive tool, ClickStart()).
  void StartClicked();

 private:
  QWidget* CreatePdfProperties();
  QWidget* CreateOutputChoices();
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
  // One PDF per GIF switched on or off: the output becomes a folder, or a file
  // again.
  void OnEachToggled(bool each);
  // A tab carries a warning sign, with `reason` as its hint, while what it holds
  // cannot be used; none for an empty reason.
  void ShowTabProblem(TSettingsTab tab, const QString& reason);

  QFrame* panel_ = nullptr;
  QTabWidget* settingsTabs_ = nullptr;
  QLineEdit* titleEdit_ = nullptr;
  QLineEdit* authorEdit_ = nullptr;
  QLineEdit* subjectEdit_ = nullptr;
  QLineEdit* keywordsEdit_ = nullptr;
  TCheckBox* thumbnailsBox_ = nullptr;
  TCheckBox* framesAsShownBox_ = nullptr;
  TCheckBox* keepPaletteBox_ = nullptr;
  TCheckBox* pdfaBox_ = nullptr;
  TCheckBox* noDateBox_ = nullptr;
  TCheckBox* slideshowBox_ = nullptr;
  TCheckBox* verifyBox_ = nullptr;
  TCheckBox* eachBox_ = nullptr;
  std::unique_ptr<TPagesPart> pages_;
  std::unique_ptr<TFramesPart> frames_;
  QGroupBox* outputGroup_ = nullptr;
  // The path of the way not shown now: the file while a folder is shown, and
  // the other way round.
  QString otherOutput_;
  QToolButton* clearOutputButton_ = nullptr;
  TFilenameEdit* outputEdit_ = nullptr;
  QToolButton* openAfterToggle_ = nullptr;
  TButton* startButton_ = nullptr;
};

}  // namespace tarnwell::ui
