// What the window shows of a running conversion or loading job: the calls the
// jobs' reports end in, on the UI thread. The window implements it; the jobs see
// nothing else of the window.
#pragma once

#include "ui/busy_kind.h"
#include "ui/toolkit/message_box.h"

#include "jobs/reading_process.h"

#include <QString>

#include <string>
#include <vector>

namespace tarnwell::ui {

class IJobView {
 public:
  // The job enters or leaves its busy state.
  virtual void EnterJobState(TBusyKind kind) = 0;
  virtual void LeaveJobState(TBusyKind kind) = 0;
  // The hint of the empty preview follows the list and the busy state.
  virtual void UpdatePreviewHint() = 0;
  // Highlights the list's row (0 = top), which previews it.
  virtual void HighlightRow(int row) = 0;
  // The status line: the frame converted, the file read, the document written.
  virtual void ShowPageStatus(const QString& text, int progress) = 0;
  virtual void ShowFileStatus(const QString& path, int progress) = 0;
  virtual void ShowWritingStatus() = 0;
  // Rows read join the end of the list, ticked.
  virtual void AppendRows(std::vector<jobs::TImageRowInfo> rows) = 0;
  // The written file, opened with the desktop's preferred program.
  virtual void OpenWithShell(const std::string& path) = 0;
  // An error box; shown only while the window is not going.
  virtual void ShowError(const QString& text, TPlacement placement) = 0;

 protected:
  ~IJobView() = default;
};

}  // namespace tarnwell::ui
