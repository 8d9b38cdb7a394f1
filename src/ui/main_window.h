// The program's main window.
//
// TMainForm puts together four parts, each owning its controls: the image list
// with its commands (left half, TImageListPart), the preview (TPreviewPart), the
// PDF properties with the output and Start (TDocumentPart), and the status line
// (TStatusLine). The window itself holds the splitter between the two halves,
// the menu bar, the busy states a running job puts the window into, the two
// resize rules, the product settings, the jobs it hosts and what happens when
// it is made and when it goes. It wires the parts to each other and to the menus.
//
// Controls are owned by Qt's parent-child tree (the window owns everything
// below it); the parts only observe theirs, and go before them.
//
// Geometry: the design's places are in client coordinates of a window whose
// outer size is 778 x 555. The window manager draws the frame here, so the
// window's client area is made 770 pixels wide (the design's client width) and
// OuterWidth() adds the design's frame allowance of 4 pixels a side back on for
// the rules that are stated in outer widths.
#pragma once

#include "ui/busy_kind.h"
#include "ui/job_runner.h"
#include "ui/online_server.h"
#include "ui/window_job.h"
#include "ui/toolkit/file_dialogs.h"
#include "ui/toolkit/icon_list.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QNetworkAccessManager;

namespace tarnwell::imaging {
class TImageLibrary;
}  // namespace tarnwell::imaging

namespace tarnwell::platform {
class TTerminationSignals;
}  // namespace tarnwell::platform

namespace tarnwell::ui {

class TDocumentPart;
class TImageListPart;
class TJobThread;
class TPanel;
class TPreviewPart;
class TSplitter;
class TStatusLine;

// The installer's two values and what the window derives from them, read once
// while the window is made; they do not change afterwards.
struct TProductSettings {
  QString Version;          // the installed version, a decimal number as text
  QString Website;          // the full address of the product's web page
  QString WebsiteHost;      // MakerWebHost when Website contains it, else empty
  QString FeedbackAddress;  // "mailto:" FeedbackMailbox "@" WebsiteHost
};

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
  // made without one, as in tests, never goes online. What the window remembers
  // between runs (remembered_settings.h) is read from `rememberIn` as it is made
  // and kept there as it goes (the program passes UserSettingsFile()); a window
  // made without one remembers nothing.
  explicit TMainForm(QWidget* parent = nullptr, std::optional<TOnlineServer> onlineServer = std::nullopt,
                     QString rememberIn = QString());
  // Runs FormDestroy().
  ~TMainForm() override;

  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // ---- The parts ----
  [[nodiscard]] TImageListPart& ImageList() const { return *imageList_; }
  [[nodiscard]] TPreviewPart& Preview() const { return *preview_; }
  [[nodiscard]] TDocumentPart& Document() const { return *document_; }
  [[nodiscard]] TStatusLine& StatusLine() const { return *statusLine_; }

  // The design's icon lists: sAlphaImageList1, the large pictures of Start (0
  // start, 1 stop); sAlphaImageList2, the output edit's button (0 normal, 1 hot
  // and pressed); sAlphaImageList3, the small icons by the indexes the buttons name.
  [[nodiscard]] const TIconList& LargeIcons() const { return sAlphaImageList1; }
  [[nodiscard]] const TIconList& GlyphIcons() const { return sAlphaImageList2; }
  [[nodiscard]] const TIconList& SmallIcons() const { return sAlphaImageList3; }

  // Width of the window with the frame allowance (778 at the design size).
  [[nodiscard]] int OuterWidth() const;
  // Gives the window the outer width asked for (the client gets it less the
  // frame allowance).
  void SetOuterWidth(int outerWidth);
  // The window's resize rule: the status line follows the width, and the
  // preview's title is shortened anew.
  void ResizeMainForm();

  // Busy states; UI thread only (jobs reach them through their calls onto it).
  // They disable the four menus and the 23 controls (below) and set the status
  // line and Start for a job of that kind; leaving undoes it.
  void EnterBusyState(TBusyKind kind);
  void LeaveBusyState(TBusyKind kind);
  // The four top-level menus and the 23 controls a busy state disables, in
  // the order they are switched.
  [[nodiscard]] const std::vector<QMenu*>& BusyMenus() const { return busyMenus_; }
  [[nodiscard]] const std::vector<QWidget*>& BusyControls() const { return busyControls_; }

  // Shortens the path above the preview to the room it has.
  void FitNameLabel();
  // Sets or clears the hint shown in the empty preview area: shown while the list
  // has rows, none is highlighted and no conversion runs.
  void UpdatePreviewHint();

  // The image library every image of the program is read through; the preview
  // and the jobs open images of their own over it. It lives as long as the window.
  [[nodiscard]] const imaging::TImageLibrary& ImageLibrary() const { return *imageLibrary_; }

  // Opens a file, a web address or a mailto: address with the desktop's
  // preferred program; the result is not looked at. Every outward link of the
  // window and the finished PDF go through here.
  void OpenWithShell(const std::string& target) const;
  // What OpenWithShell() runs: the desktop's opener by default. Tests put a
  // recorder here so that nothing is opened for real.
  void SetShellOpener(std::function<void(const std::string&)> opener) { shellOpener_ = std::move(opener); }

  // A started thread to stop and wait for when the window goes. The window
  // holds it weakly: the thread still frees itself when it ends before.
  void TrackJob(TJobThread* job);

  // ---- Hosting the conversion and loading jobs (main_window_jobs.cpp) ----
  // Starts `job`, of kind `kind`, as the window's one job. Refused (the job
  // deleted, false returned) while another job's thread is still running, even
  // after that job has left its busy state. When the thread has finished, the
  // window makes sure it is idle and shows an error that ended the job in an
  // error box.
  bool StartJob(std::unique_ptr<TJobThread> job, TBusyKind kind);
  // True from StartJob() until the job's thread has finished.
  [[nodiscard]] bool JobRunning() const { return jobs_.Running(); }
  // True from StartJob() of a conversion (a reading) until it leaves its busy state.
  [[nodiscard]] bool IsConverting() const { return jobs_.IsConverting(); }
  [[nodiscard]] bool IsReading() const { return jobs_.IsReading(); }
  // Starts the loading job on file system paths, in their order.
  bool StartReading(std::vector<std::string> paths);
  // The busy states as the jobs enter and leave them.
  void EnterJobState(TBusyKind kind);
  void LeaveJobState(TBusyKind kind);
  // Stops a running conversion as a confirmed Stop does (the row being converted
  // is finished, or the save under way abandoned: nothing is written, and a file
  // already at the output path stays as it was), then closes the window once the
  // job's thread has ended. A reading is stopped at once; with no job the window
  // closes at once. Asks nothing. The window's own close box and Exit come here
  // after their question; so may anything outside the window that has to end the
  // program in good order.
  void StopConversionAndClose();
  // The program's termination signals, which the program watches from start to
  // end (app/termination_watch.h); null, as in most tests, when nothing does. The
  // conversions started from then on stop at the first signal even before the
  // window has heard of it, and name their save's temporary file to them, so that
  // a second signal, which ends the program at once, removes it. `termination`
  // outlives the window.
  void SetTerminationSignals(platform::TTerminationSignals* termination) { terminationSignals_ = termination; }
  [[nodiscard]] platform::TTerminationSignals* TerminationSignals() const { return terminationSignals_; }
  // How the jobs' reports reach the window; for the jobs started from now on.
  [[nodiscard]] TReportPacing ReportPacing() const { return reportPacing_; }
  void SetReportPacing(TReportPacing pacing) { reportPacing_ = pacing; }
  // True while the window is being destroyed: a job still ending then shows
  // no more message boxes.
  [[nodiscard]] bool ShuttingDown() const { return jobs_.ShuttingDown(); }
  // What a drop of `paths` onto the list does: a folder gives its own GIF
  // files, any other path is taken by its ".gif" extension, in the drop's
  // order; nothing found is a warning.
  void HandleDroppedFiles(const QStringList& paths);

  // ---- Start-up (main_window_startup.cpp) ----
  [[nodiscard]] const TProductSettings& Product() const { return product_; }
  // True when a product setting was missing: the user has been told, and the
  // program ends without using the window.
  [[nodiscard]] bool TerminationRequested() const { return terminationRequested_; }
  // The update check while it runs; null when none was started and once it has
  // ended and freed itself.
  [[nodiscard]] TJobThread* UpdateCheck() const;
  // The update check found a tutorial: the Tutorial button and Help > Video
  // tutorial appear.
  void ShowTutorialControls();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // Construction, by area.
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
  // What is remembered between runs, read as the window is made and kept as it
  // goes (main_window_remembered.cpp).
  void RestoreRemembered();
  void KeepRemembered() const;

  // Enables or disables the four menus and the 23 controls, in their order.
  void EnableBusySet(bool enabled);
  // Enables or disables a top-level menu together with its commands, so a
  // disabled menu's shortcuts do nothing either. A command's own enabled
  // state is remembered while its menu is off.
  void SetMenuEnabled(QMenu* menu, bool enabled);

  // ---- Handlers ----
  // Adding files (main_window_jobs.cpp).
  void sBitBtnAddImageClick();
  void sBitBtnAddFolderClick();
  // The list's highlight moved: the preview shows the highlighted row.
  void SelectImageFromList();
  // A command of the list took rows away: the preview empties when they held its file.
  void ListRowsRemoved(const std::vector<std::string>& paths);
  void ListCleared();
  // Start (or Stop, during a job) with its checks and questions.
  void sBitBtnStartClick();
  // The help links (main_window_help_links.cpp).
  void sBitBtnTutorialClick();
  void ImageDonateClick();
  void ClickWebpageFX();
  void WebsiteClick();
  void Videotutorial1Click();
  void Feedback1Click();
  void Donate1Click();
  void About1Click();
  void ExitClick();

  // ---- The end of a job started by StartJob(), on this thread ----
  void JobEnded(const QString& failure, bool busyShown);

  // ---- Non-visual parts ----
  TOpenDialog sOpenDialogAddImage;
  TPathDialog sPathDialogAddFolder;
  TIconList sAlphaImageList1;  // 24 x 24: 0 start, 1 stop
  TIconList sAlphaImageList2;  // output edit's button: 0 normal, 1 hot and pressed
  TIconList sAlphaImageList3;  // 16 x 16 small icons, indexes as the buttons name them

  // Read through by the preview's image and the jobs' own: it goes after them.
  std::unique_ptr<imaging::TImageLibrary> imageLibrary_;

  // ---- The window's own controls ----
  QWidget* clientArea_ = nullptr;
  TSplitter* sSplitter1 = nullptr;
  TPanel* sPanel4 = nullptr;
  TPanel* sPanel7 = nullptr;
  QMenuBar* MainMenu1 = nullptr;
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
  QAction* Sortbyname1 = nullptr;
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

  // ---- The parts (they go before their controls, which the window's tree owns) ----
  std::unique_ptr<TImageListPart> imageList_;
  std::unique_ptr<TPreviewPart> preview_;
  std::unique_ptr<TDocumentPart> document_;
  std::unique_ptr<TStatusLine> statusLine_;

  std::vector<QMenu*> busyMenus_;
  std::vector<QWidget*> busyControls_;

  TProductSettings product_;
  std::function<void(const std::string&)> shellOpener_;
  const std::optional<TOnlineServer> onlineServer_;
  const QString rememberIn_;
  // Where the splitter stood last time; put back once the window is shown at its
  // remembered size, which decides how far it can go.
  std::optional<int> rememberedLeftWidth_;
  bool checkOnline_ = true;
  bool terminationRequested_ = false;
  // Fetches the tutorial player page; destroying it aborts a fetch still running.
  std::unique_ptr<QNetworkAccessManager> playerNetwork_;
  QPointer<TJobThread> updateCheck_;

  TReportPacing reportPacing_ = TReportPacing::Screen;
  platform::TTerminationSignals* terminationSignals_ = nullptr;
  // A close waits for the job to end (the user asked to stop it).
  bool closeWhenJobEnds_ = false;
  // The jobs, and the one record of the window being busy. The last member:
  // destroyed first, so a job still running when the window goes is stopped and
  // waited for while the parts and the controls exist.
  TJobRunner jobs_;
};

}  // namespace tarnwell::ui
