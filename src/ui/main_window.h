// The program's main window.
//
// TMainForm holds the image list with its editing buttons (left half), the
// preview, the document information fields, the output file and the Start
// button (right half), a status bar with the progress of a running job and two
// links, and a menu bar that repeats every command. This unit fixes the
// controls and their settings, the two resize rules, the busy flags and the
// busy states a running job puts the window into, and the preview's title and
// hint. What each command does is supplied by the handlers declared below;
// those whose behaviour belongs to later work are present and do nothing yet,
// except that a menu command that repeats a button clicks that button.
//
// Controls are owned by Qt's parent-child tree (the window owns everything
// below it); the pointer members only observe them.
//
// Geometry: the design's places are in client coordinates of a window whose
// outer size is 778 x 555. The window manager draws the frame here, so the
// window's client area is made 770 pixels wide (the design's client width) and
// OuterWidth() adds the design's frame allowance of 4 pixels a side back on for
// the rules that are stated in outer widths.
#pragma once

#include "ui/job_runner.h"
#include "ui/online_server.h"
#include "ui/toolkit/icon_list.h"
#include "ui/toolkit/file_dialogs.h"

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QColor;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QNetworkAccessManager;
class QProgressBar;
class QToolButton;
class QWidget;

namespace tarnwell::imaging {
class TImageLibrary;
class TMultiFrameImage;
}  // namespace tarnwell::imaging

namespace tarnwell::ui {

class TAnimatedPicture;
class TButton;
class TCheckBox;
class TDockLayout;
class TFilenameEdit;
class TImage;
class TImageView;
class TJobThread;
class TImageListModel;
class TListView;
class TPanel;
class TSplitter;
class TStatusBar;

enum class TBusyKind { Conversion, Reading };

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // Outer size of the window by design and the frame allowance added to the
  // client width to get the outer width.
  static constexpr int kDesignOuterWidth = 778;
  static constexpr int kDesignOuterHeight = 555;
  static constexpr int kFrameAllowance = 8;
  static constexpr int kClientWidth = 770;   // panels and status bar
  static constexpr int kClientHeight = 501;  // panels (477) and status bar (24), below the menu bar

  // Builds the window and runs FormCreate(). The update check and the player page
  // go to `onlineServer` (the program passes TOnlineServer::Maker()); a window
  // made without one, as in tests, never goes online.
  explicit TMainForm(QWidget* parent = nullptr, std::optional<TOnlineServer> onlineServer = std::nullopt);
  // Runs FormDestroy().
  ~TMainForm() override;

  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // Width of the window with the frame allowance (778 at the design size).
  [[nodiscard]] int OuterWidth() const;
  // Gives the window the outer width asked for (the client gets it less the
  // frame allowance).
  void SetOuterWidth(int outerWidth);

  // Busy states; UI thread only (jobs reach them through Synchronize).
  void EnterBusyState(TBusyKind kind);
  void LeaveBusyState(TBusyKind kind);
  // The four top-level menus and the 21 controls a busy state disables, in
  // the order they are switched.
  [[nodiscard]] const std::vector<QMenu*>& BusyMenus() const { return busyMenus_; }
  [[nodiscard]] const std::vector<QWidget*>& BusyControls() const { return busyControls_; }

  // Shortens the path above the preview to the room it has.
  void FitNameLabel();
  // Sets or clears the hint shown in the empty preview area.
  void UpdatePreviewHint();

  // The program's one open image, shared by the preview (on this thread) and
  // the running job (on its own thread) under its FrameAccessLock. It lives as
  // long as the window, after the image library it needs.
  [[nodiscard]] imaging::TMultiFrameImage& Images() { return *images_; }
  // The image library every image of the program is read through; the jobs open
  // images of their own over it.
  [[nodiscard]] const imaging::TImageLibrary& ImageLibrary() const { return *imageLibrary_; }

  // Opens a file, a web address or a mailto: address with the desktop's
  // preferred program; the result is not looked at. Every outward link of the
  // window and the finished PDF go through here.
  void OpenWithShell(const std::string& target) const;
  // What OpenWithShell() runs: the desktop's opener by default. Tests put a
  // recorder here so that nothing is opened for real.
  std::function<void(const std::string&)> ShellOpener;

  // A started thread to stop and wait for when the window goes. The window
  // holds it weakly: the thread still frees itself when it ends before.
  void TrackJob(TJobThread* job);

  // ---- Hosting the conversion and loading jobs (main_window_jobs.cpp) ----
  // Starts `job` as the window's one job. Refused (the job deleted, false
  // returned) while another job's thread is still running, even after that job
  // has left its busy state. When the thread has finished, the window makes
  // sure it is idle and shows an error that ended the job in an error box.
  bool StartJob(std::unique_ptr<TJobThread> job);
  // True from StartJob() until the job's thread has finished.
  [[nodiscard]] bool JobRunning() const;
  // Starts the loading job on file system paths, in their order.
  bool StartReading(std::vector<std::string> paths);
  // The busy states as the jobs enter and leave them. While rows are read the
  // list does not redraw; they appear together when reading ends.
  void EnterJobState(TBusyKind kind);
  void LeaveJobState(TBusyKind kind);
  // The width status panel 2 leaves for the current-image label: from the
  // label's left edge to the panel's right edge.
  [[nodiscard]] int StatusLabelRoom() const;
  // Gives the current-image label the width of its text; when that is wider
  // than `available`, keeps the first 12 characters, "... " and as long a tail
  // as fits.
  void FitStatusLabel(int available);
  // True while the window is being destroyed: a job still ending then shows
  // no more message boxes.
  [[nodiscard]] bool ShuttingDown() const { return jobs_.ShuttingDown(); }

  // ---- Gathering GIF files (main_window_add_images.cpp) ----
  // Makes the list take files and folders dropped onto it (not during a job).
  void InstallListDropHandling();
  // What a drop of `paths` onto the list does: a folder gives its own GIF
  // files, any other path is taken by its ".gif" extension, in the drop's
  // order; nothing found is a warning.
  void HandleDroppedFiles(const QStringList& paths);

  // ---- The output file (main_window_output.cpp) ----
  // The output edit's OnChange: its hint is its text.
  void SetOutputPDF();
  // After the output dialog, confirmed or not: the focus goes on to Thumbnails.
  void AfterDialog();

  // Busy flags: each is written by its job's thread and read on the UI thread.
  // They are the window's members (one window per process) rather than
  // module-level variables, so that each window instance in the tests has its
  // own.
  std::atomic<bool> IsConverting{false};
  std::atomic<bool> IsReading{false};
  // Path of the file the preview shows; empty when none.
  QString PreviewFileName;

  // Product settings, read and derived once by LoadProductSettings() while the
  // window is made; they do not change afterwards.
  QString ProductVersion;   // the installed version, a decimal number as text
  QString ProductWebsite;   // the full address of the product's web page
  QString WebsiteHost;      // MakerWebHost when ProductWebsite contains it, else empty
  QString FeedbackAddress;  // "mailto:" FeedbackMailbox "@" WebsiteHost
  // True when a product setting was missing: the user has been told, and the
  // program ends without using the window.
  [[nodiscard]] bool TerminationRequested() const { return terminationRequested_; }
  // The update check while it runs; null when none was started and once it has
  // ended and freed itself.
  [[nodiscard]] TJobThread* UpdateCheck() const;

  // ---- Controls (names as the window's design names them) ----
  // Top level
  TPanel* sPanel1 = nullptr;
  TSplitter* sSplitter1 = nullptr;
  TPanel* sPanel4 = nullptr;
  TStatusBar* sStatusBar1 = nullptr;
  QMenuBar* MainMenu1 = nullptr;
  // Left half
  TPanel* sPanel2 = nullptr;
  TButton* sBitBtnAddImage = nullptr;
  TButton* sBitBtnAddFolder = nullptr;
  TButton* sButtonRemove = nullptr;
  TButton* sBitBtnClear = nullptr;
  TButton* sBitBtnTutorial = nullptr;
  TListView* sListViewImages = nullptr;
  TImageListModel* ImageListModel = nullptr;  // the rows sListViewImages shows; the window owns it
  TPanel* sPanel8 = nullptr;
  TButton* sButtonSelectAll = nullptr;
  TButton* sButtonDeselectAll = nullptr;
  TButton* sButtonInverseSelection = nullptr;
  TButton* sButtonMoveUp = nullptr;
  TButton* sButtonMoveDown = nullptr;
  QLabel* sLabelListInfo = nullptr;
  QWidget* WebBrowserPlayer = nullptr;
  // Right half
  TPanel* sPanel5 = nullptr;
  TCheckBox* sCheckBoxShowPreviewDuringConversion = nullptr;
  QLabel* sLabelName = nullptr;
  TPanel* sPanel11 = nullptr;
  TButton* sBitBtnPreviewPrev = nullptr;
  TButton* sBitBtnPreviewNext = nullptr;
  TPanel* sPanel12 = nullptr;
  TPanel* sPanel7 = nullptr;
  TPanel* sPanelPreviewImage = nullptr;
  TImage* Image2 = nullptr;
  TImage* Image3 = nullptr;
  TImage* Image4 = nullptr;
  TImage* Image5 = nullptr;
  TPanel* sPanel9 = nullptr;
  TPanel* sPanelContent = nullptr;
  TImageView* tImage32Preview = nullptr;
  TAnimatedPicture* ImageAnimatedGIF = nullptr;
  TPanel* sPanel10 = nullptr;
  QLabel* sLabelScale = nullptr;
  QLabel* sLabelProperties = nullptr;
  TImage* ImagePlayAnim1 = nullptr;
  TImage* ImagePauseAnim1 = nullptr;
  TImage* ImagePlayAnim2 = nullptr;
  TImage* ImagePauseAnim2 = nullptr;
  TPanel* sPanel6 = nullptr;
  QGroupBox* sGroupBox5 = nullptr;
  QGroupBox* sGroupBox4 = nullptr;
  TImage* ImageClearOutput = nullptr;
  TFilenameEdit* sFilenameEditOutput = nullptr;
  QToolButton* sSpeedButtonOpenPDF = nullptr;
  TButton* sBitBtnStart = nullptr;
  QLabel* sLabelTitle = nullptr;
  QLabel* sLabel1 = nullptr;
  QLabel* sLabelSubject = nullptr;
  QLabel* sLabelKeywords = nullptr;
  QLineEdit* sEditTextTitle = nullptr;
  QLineEdit* sEditAuthor = nullptr;
  QLineEdit* sEditSubject = nullptr;
  QLineEdit* sEditKeywords = nullptr;
  TCheckBox* sCheckBoxThumbnails = nullptr;
  // Status bar
  TImage* ImageDonate = nullptr;
  QProgressBar* sGaugeProcess = nullptr;
  QLabel* sLabelFXProcessing = nullptr;
  QLabel* sLabelFXCurrentImage = nullptr;
  TImage* sLabelFXWebpage = nullptr;  // a clickable label
  // Menus
  QMenu* FileMenu = nullptr;
  QAction* Addimage1 = nullptr;
  QAction* Addfolder1 = nullptr;
  QAction* N6 = nullptr;
  QAction* Startconversion1 = nullptr;
  QAction* N4 = nullptr;
  QAction* Exit = nullptr;
  QMenu* EditMenu = nullptr;
  QAction* Selectallimages1 = nullptr;
  QAction* Deselectall1 = nullptr;
  QAction* InverseSelection1 = nullptr;
  QAction* N3 = nullptr;
  QAction* Removeduplications1 = nullptr;
  QAction* Removeselected1 = nullptr;
  QAction* Clearlist1 = nullptr;
  QAction* N5 = nullptr;
  QAction* MenuItemShowgrid = nullptr;
  QMenu* AnimationMenu = nullptr;
  QAction* Playanimation1 = nullptr;
  QAction* Pauseanimation1 = nullptr;
  QAction* N7 = nullptr;
  QAction* Loopanimation1 = nullptr;
  QMenu* HelpMenu = nullptr;
  QAction* Website = nullptr;
  QAction* Videotutorial1 = nullptr;
  QAction* Feedback1 = nullptr;
  QAction* N1 = nullptr;
  QAction* Donate1 = nullptr;
  QAction* N2 = nullptr;
  QAction* About1 = nullptr;

  // ---- Non-visual parts ----
  TOpenDialog sOpenDialogAddImage;
  TPathDialog sPathDialogAddFolder;
  TIconList sAlphaImageList1;  // 24 x 24: 0 start, 1 stop
  TIconList sAlphaImageList2;  // output edit's button: 0 normal, 1 hot and pressed
  TIconList sAlphaImageList3;  // 16 x 16 small icons, indexes as the buttons name them

  // ---- The preview and its animation (main_window_preview.cpp) ----
  // Shows the first frame of the image open in Images(), which the caller has
  // just opened from `path`, with its size, depth and kind; an animated file
  // also plays over it. When the frame cannot be shown, says why in an error
  // box centred on the screen and keeps the picture shown before. UI thread.
  void LoadPreview(const QString& path);
  // Shows the play and pause icons beside the properties while an animated
  // file is previewed; hides them otherwise.
  void AlignAnimateControls();
  // Stops the animation when Loop animation is off; the animation's loop
  // notification after Play.
  void SetLoopProp();
  // The preview as it is with nothing to show: no picture, "Preview Image",
  // no properties, no scale, no animation icons.
  void ClearPreview();
  // Keeps the normal pictures of the play and pause icons, which the hover
  // pictures replace while the mouse is over them. Run once, at creation.
  void SaveAnimationIcons();
  // True while the previewed file has more than one frame and its animation
  // lies over the still picture.
  bool IsAnimated = false;
  QPixmap SavedPlayIcon;
  QPixmap SavedPauseIcon;

  // ---- The image list's operations (main_window_list_ops.cpp) ----
  // The counter under the list: ticked rows " / " all rows, right-aligned 8
  // pixels from the left half's edge.
  void UpdateListInfo();
  // Tints every second row: the list's custom-draw handler.
  static void sListViewImagesCustomDrawItem(int row, QColor& background);

 private:
  // False on an empty list (nothing is asked); otherwise asks the question,
  // Yes and No, and says whether it was answered Yes.
  bool ConfirmRemoval(const QString& question);
  // Gives a label that sizes itself to its text a new text and its width,
  // redoing its parent's docking when it has any. A text equal to the one
  // shown changes nothing.
  static void SetAutoSizeCaption(QLabel* label, const QString& text);

 public slots:
  // Resize rules
  void ResizeMainForm();
  void sPanel1Resize();

  // Command handlers (behaviour supplied by later work where empty)
  void sBitBtnAddImageClick();
  void sBitBtnAddFolderClick();
  void sButtonRemoveClick();
  void sBitBtnClearClick();
  void sBitBtnTutorialClick();
  void sButtonSelectAllClick();
  void sButtonDeselectAllClick();
  void sButtonInverseSelectionClick();
  void sButtonMoveUpClick();
  void sButtonMoveDownClick();
  void sListViewImagesChange();
  void SelectImageFromList();
  void sBitBtnPreviewPrevClick();
  void sBitBtnPreviewNextClick();
  void PreviewResize();
  void sPanel10MouseMove();
  void ImagePlayAnim2Click();
  void ImagePlayAnim2MouseMove();
  void ImagePauseAnim2Click();
  void ImagePauseAnim2MouseMove();
  void sBitBtnStartClick();
  void ImageClearOutputClick();
  void sFilenameEditOutputClick();
  void sSpeedButtonOpenPDFClick();
  void ImageDonateClick();
  void ClickWebpageFX();

  // Menu handlers
  void Addimage1Click();
  void Addfolder1Click();
  void Startconversion1Click();
  void ExitClick();
  void Selectallimages1Click();
  void Deselectall1Click();
  void InverseSelection1Click();
  void Removeduplications1Click();
  void Removeselected1Click();
  void Clearlist1Click();
  void MenuItemShowgridClick();
  void Playanimation1Click();
  void Pauseanimation1Click();
  void Loopanimation1Click();
  void WebsiteClick();
  void Videotutorial1Click();
  void Feedback1Click();
  void Donate1Click();
  void About1Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Construction, by area (each in its own source file).
  void CreateLeftHalf(QWidget* client);
  void CreateRightHalf(QWidget* client);
  void CreatePreviewArea();
  void CreateDocumentSettings();
  void CreateStatusBar();
  void CreateMenus();
  void ConnectHandlers();
  void SetTabOrder();
  void CollectBusySet();

  // Start-up and tear-down, in their fixed order.
  void FormCreate();
  void FormDestroy();
  void LoadProductSettings();
  void LoadPlayerPage();
  void StartUpdateCheck();

  // Enables or disables a top-level menu together with its commands, so a
  // disabled menu's shortcuts do nothing either. A command's own enabled
  // state is remembered while its menu is off.
  void SetMenuEnabled(QMenu* menu, bool enabled);

  // Declared in this order so that the image is closed before the library is
  // released.
  std::unique_ptr<imaging::TImageLibrary> imageLibrary_;
  std::unique_ptr<imaging::TMultiFrameImage> images_;

  const std::optional<TOnlineServer> onlineServer_;
  bool checkOnline_ = true;
  bool terminationRequested_ = false;
  // Fetches the tutorial player page; destroying it aborts a fetch still running.
  std::unique_ptr<QNetworkAccessManager> playerNetwork_;
  QPointer<TJobThread> updateCheck_;

  TDockLayout* clientDock_ = nullptr;
  std::vector<QMenu*> busyMenus_;
  std::vector<QWidget*> busyControls_;

  // ---- Job hosting (main_window_jobs.cpp) ----
  // The end of a job started by StartJob(), on this thread.
  void JobEnded(const QString& failure);
  // The busy state a job has put the window in, until it leaves it.
  std::optional<TBusyKind> jobState_;
  // A close waits for the job to end (the user asked to stop it).
  bool closeWhenJobEnds_ = false;
  // The last member: destroyed first, so a job still running when the window
  // goes is stopped and waited for while the image and the controls exist.
  TJobRunner jobs_;
};

}  // namespace tarnwell::ui
