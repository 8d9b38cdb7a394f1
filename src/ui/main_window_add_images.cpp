// TMainForm: the three ways GIF files come into the list — the Add image
// dialog, the Add folder picker and dropping files and folders onto the list.
// Each gathers paths on this thread and hands them to the loading job.
#include "ui/main_window.h"

#include "ui/text_encoding.h"
#include "ui/toolkit/list_view.h"
#include "ui/toolkit/message_box.h"

#include "jobs/image_gathering.h"
#include "jobs/job_texts.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace tarnwell::ui {

namespace {

// The local files and folders a drag carries, in its order.
QStringList LocalPaths(const QMimeData* data) {
  QStringList paths;
  if (data == nullptr || !data->hasUrls()) {
    return paths;
  }
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) {
      paths << url.toLocalFile();
    }
  }
  return paths;
}

// Takes drops of files and folders on the list's viewport for the window, and
// keeps the list's own drag handling out of it. No drop is taken while a job
// runs (the list is disabled then as well).
class TListDropFilter final : public QObject {
 public:
  TListDropFilter(TMainForm& form, QObject* owner) : QObject(owner), form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (Takes(drag->mimeData())) {
          drag->acceptProposedAction();
        } else {
          drag->ignore();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!Takes(drop->mimeData())) {
          drop->ignore();
          return true;
        }
        drop->acceptProposedAction();
        form_.HandleDroppedFiles(LocalPaths(drop->mimeData()));
        return true;
      }
      default:
        return QObject::eventFilter(watched, event);
    }
  }

 private:
  bool Takes(const QMimeData* data) const {
    return form_.sListViewImages->isEnabled() && !form_.JobRunning() && !LocalPaths(data).isEmpty();
  }

  TMainForm& form_;
};

}  // namespace

void TMainForm::sBitBtnAddImageClick() {
  if (JobRunning()) {
    return;
  }
  if (const std::optional<QStringList> files = sOpenDialogAddImage.Execute(this)) {
    StartReading(PathBytes(*files));
  }
}

void TMainForm::sBitBtnAddFolderClick() {
  if (JobRunning()) {
    return;
  }
  const std::optional<QString> folder = sPathDialogAddFolder.Execute(this);
  if (!folder) {
    return;
  }
  std::vector<std::string> found = jobs::FindGifFilesInFolder(PathBytes(*folder));
  if (found.empty()) {
    ShowMessage(this, TMessageKind::Warning, TButtons::Ok, QString::fromLatin1(jobs::kNoGifFoundText));
    return;
  }
  StartReading(std::move(found));
}

void TMainForm::InstallListDropHandling() {
  QWidget* viewport = sListViewImages->viewport();
  viewport->setAcceptDrops(true);
  viewport->installEventFilter(new TListDropFilter(*this, viewport));  // the viewport owns it
}

void TMainForm::HandleDroppedFiles(const QStringList& paths) {
  if (JobRunning()) {
    return;
  }
  raise();
  activateWindow();
  jobs::TGatheredPaths gathered = jobs::GatherImagePaths(PathBytes(paths));
  if (gathered.Files.empty()) {
    ShowMessage(this, TMessageKind::Warning, TButtons::Ok, QString::fromLatin1(jobs::kNoGifFoundText));
    return;
  }
  StartReading(std::move(gathered.Files));
}

}  // namespace tarnwell::ui
