// The inside of TMainForm: its parts, menus, jobs and settings, and the handlers
// that wire them. Seen only by the window's own files, and by its tests and
// benchmarks through tests/ui/main_form_access.h.
#pragma once

#include "ui/busy_kind.h"
#include "ui/job_runner.h"
#include "ui/job_view.h"
#include "ui/main_form.h"
#include "ui/online_server.h"
#include "ui/toolkit/file_dialogs.h"
#include "ui/window_job.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QNetworkAccessManager;
class QSplitter;

namespace tarnwell::imaging {
class TImageLibrary;
}  // namespace tarnwell::imaging

namespace tarnwell::ui {

class TCheckForNewVersionProcess;
class TConversionJob;
class TReadingJob;
class TDocumentPart;
class TImageListPart;
class TPreviewPart;
class TStatusLine;

// The installer's two values and what the window derives from them, read once
// while the window is made; they do not change afterwards.
struct TProductSettings {
  QString Version;          // the installed version, a decimal number as text
  QString Website;          // the full address of the product's web page
  QString WebsiteHost;      // MakerWebHost when Website contains it, else empty
  QString FeedbackAddress;  // "mailto:" FeedbackMailbox "@" WebsiteHost
};

class TMainFormPrivate final : public QObject, public IJobView {
 public:
  TMainFormPrivate(TMainForm& window, std::optional<TOnlineServer> onlineServer, QString rememberIn);
  ~TMainFormPrivate() override;

  TMainFormPrivate(const TMainFormPrivate&) = delete;
  TMainFormPrivate& operator=(const TMainFormPrivate&) = delete;

  // Builds the controls and runs the start-up steps (main_form_startup.cpp).
  void Create();
  // Stops what runs in the background and keeps what is remembered.
  void Destroy();

  // ---- The parts ----
  [[nodiscard]] TImageListPart& ImageList() const { return *imageList_; }
  [[nodiscard]] TPreviewPart& Preview() const { return *preview_; }
  [[nodiscard]] TDocumentPart& Document() const { return *document_; }
  [[nodiscard]] TStatusLine& StatusLine() const { return *statusLine_; }
  [[nodiscard]] QSplitter& Splitter() const { return *splitter_; }

  // The busy states: the four menus and every control that could start a job or
  // change the list or the document settings are disabled, and the status line
  // and Start show the job; leaving undoes it.
  void EnterBusyState(TBusyKind kind);
  void LeaveBusyState(TBusyKind kind);

  // Sets or clears the hint shown in the empty preview area: shown while the list
  // has rows, none is highlighted and no conversion runs.
  void UpdatePreviewHint() override;

  // The image library every image of the program is read through; the preview
  // and the jobs open images of their own over it.
  [[nodiscard]] const imaging::TImageLibrary& ImageLibrary() const { return *imageLibrary_; }

  // Opens a file, a web address or a mailto: address with the desktop's
  // preferred program; the result is not looked at. What it runs is the desktop's
  // opener unless SetShellOpener() put a recorder there (tests).
  void OpenWithShell(const std::string& target) override;
  void SetShellOpener(std::function<void(const std::string&)> opener) { shellOpener_ = std::move(opener); }

  // ---- The jobs (main_form_jobs.cpp) ----
  // Starts `job`, of kind `kind`, as the window's one job. Refused (the job
  // deleted, false returned) while another job's thread is still running, even
  // after that job has left its busy state. When the thread has finished, the
  // window makes sure it is idle and shows an error that ended the job in an
  // error box.
  bool StartJob(std::unique_ptr<TJobThread> job, TBusyKind kind);
  // Starts the loading job on file system paths, in their order.
  bool StartReading(std::vector<std::string> paths);
  // The two jobs as the window starts them: the conversion of what the window
  // holds now, and the loading of `paths`.
  [[nodiscard]] std::unique_ptr<TConversionJob> MakeConversionJob();
  [[nodiscard]] std::unique_ptr<TReadingJob> MakeReadingJob(std::vector<std::string> paths);
  // A started thread to stop and wait for when the window goes.
  void TrackJob(TJobThread* job) { jobs_.Track(job); }
  [[nodiscard]] bool JobRunning() const { return jobs_.Running(); }
  [[nodiscard]] bool IsConverting() const { return jobs_.IsConverting(); }
  [[nodiscard]] bool IsReading() const { return jobs_.IsReading(); }
  // How the jobs' reports reach the window; for the jobs started from now on.
  void SetReportPacing(TReportPacing pacing) { reportPacing_ = pacing; }
  void AddFilesAndFolders(const QStringList& paths);
  void StopConversionAndClose();
  // Whether a close of the window may go on now; stops the job first, asking
  // before a conversion is stopped.
  [[nodiscard]] bool MayClose();
  void SetTerminationSignals(platform::TTerminationSignals* termination) { terminationSignals_ = termination; }

  // ---- Start-up (main_form_startup.cpp) ----
  [[nodiscard]] const TProductSettings& Product() const { return product_; }
  [[nodiscard]] bool TerminationRequested() const { return terminationRequested_; }
  // The update check while it runs; null when none was started and once it has
  // ended and freed itself.
  [[nodiscard]] TJobThread* UpdateCheck() const;
  // Where the splitter stood last time, put back once the window is shown.
  void RestoreSplitter();

 private:
  // ---- IJobView ----
  void EnterJobState(TBusyKind kind) override;
  void LeaveJobState(TBusyKind kind) override;
  void HighlightRow(int row) override;
  void ShowPageStatus(const QString& text, int progress) override;
  void ShowFileStatus(const QString& path, int progress) override;
  void ShowWritingStatus() override;
  void AppendRows(std::vector<jobs::TImageRowInfo> rows) override;
  void ShowError(const QString& text, TPlacement placement) override;

  // Construction, by area.
  void CreateClientArea();
  void CreateMenus();
  void ConnectHandlers();
  void SetTabOrder();
  // Enables or disables a top-level menu together with its commands, so a
  // disabled menu's shortcuts do nothing either. A command's own enabled
  // state is remembered while its menu is off.
  static void SetMenuEnabled(QMenu* menu, bool enabled);

  // Start-up, in its fixed order.
  void RunStartUpSteps();
  void LoadProductSettings();
  void LoadPlayerPage();
  void StartUpdateCheck();
  // What is remembered between runs (main_form_remembered.cpp).
  void RestoreRemembered();
  void KeepRemembered() const;

  // ---- Handlers ----
  void OnAddImageClicked();
  void OnAddFolderClicked();
  void OnStartClicked();
  // The list's highlight moved: the preview shows the highlighted row.
  void OnHighlightChanged();
  // A command of the list took rows away: the preview empties when they held its file.
  void OnRowsRemoved(const std::vector<std::string>& paths);
  void OnListCleared();
  // The update check's findings.
  void OnTutorialFound();
  void OnNewerVersionFound(const QString& question);
  // The ways out of the program (main_form_help_links.cpp).
  void OnTutorialClicked();
  void OnWebsiteClicked();
  void OnFeedbackClicked();
  void OnDonateClicked();
  void OnAboutClicked();
  // The end of a job started by StartJob().
  void OnJobEnded(const QString& failure, bool busyShown);

  TMainForm& window_;

  // ---- Non-visual parts ----
  TOpenDialog addImageDialog_;
  TPathDialog addFolderDialog_;
  // Read through by the preview's image and the jobs' own: it goes after them.
  std::unique_ptr<imaging::TImageLibrary> imageLibrary_;

  // ---- The window's own controls (the window's widget tree owns them) ----
  QSplitter* splitter_ = nullptr;
  QMenu* fileMenu_ = nullptr;
  QAction* addImageAction_ = nullptr;
  QAction* addFolderAction_ = nullptr;
  QAction* startAction_ = nullptr;
  QAction* exitAction_ = nullptr;
  QMenu* editMenu_ = nullptr;
  QAction* selectAllAction_ = nullptr;
  QAction* deselectAllAction_ = nullptr;
  QAction* inverseSelectionAction_ = nullptr;
  QAction* sortByNameAction_ = nullptr;
  QAction* removeDuplicatesAction_ = nullptr;
  QAction* removeSelectedAction_ = nullptr;
  QAction* clearListAction_ = nullptr;
  QAction* showGridAction_ = nullptr;
  QMenu* animationMenu_ = nullptr;
  QAction* playAction_ = nullptr;
  QAction* pauseAction_ = nullptr;
  QAction* loopAction_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QAction* websiteAction_ = nullptr;
  QAction* tutorialAction_ = nullptr;
  QAction* feedbackAction_ = nullptr;
  QAction* donateAction_ = nullptr;
  QAction* aboutAction_ = nullptr;

  // ---- The parts (they go before their controls, which the window's tree owns) ----
  std::unique_ptr<TImageListPart> imageList_;
  std::unique_ptr<TPreviewPart> preview_;
  std::unique_ptr<TDocumentPart> document_;
  std::unique_ptr<TStatusLine> statusLine_;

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
  QPointer<TCheckForNewVersionProcess> updateCheck_;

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
