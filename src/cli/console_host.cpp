#include "console_host.h"

#include <utility>

#include "jobs/job_texts.h"
#include "platform/shell_open.h"

namespace tarnwell::cli {

TConsoleHost::TConsoleHost(jobs::TConversionInputs inputs, TProgressView& view,
                           platform::TTerminationSignals& signals)
    : inputs_(std::move(inputs)), view_(view), signals_(signals), saveMonitor_(signals) {}

void TConsoleHost::ShowPageStatus(const jobs::TPageStatus& status) {
  view_.ShowPage(status);
}

void TConsoleHost::ShowFrameError(const std::string& message) {
  view_.ShowError("tarnwell-convert: " + message);
}

void TConsoleHost::ShowWritingStatus() {
  view_.ShowWriting();
}

void TConsoleHost::ShowSaveError(const jobs::TSaveFailure& failure) {
  saveError_ = std::string("tarnwell-convert: ") + jobs::kSaveErrorHeadline + " " + failure.Reason;
}

void TConsoleHost::ShowKeptSaveError() {
  if (!saveError_.empty()) {
    view_.ShowError(saveError_);
  }
}

void TConsoleHost::OpenWithShell(const std::string& path) {
  platform::OpenWithShell(path);
}

bool TConsoleHost::StopRequested() {
  return signals_.StopFlag().load();
}

}  // namespace tarnwell::cli
