#include "console_host.h"

#include <utility>

#include "jobs/job_texts.h"
#include "jobs/save_failure.h"
#include "platform/shell_open.h"

namespace tarnwell::cli {

TConsoleHost::TConsoleHost(jobs::TConversionInputs inputs, TProgressView& view,
                           const std::atomic<bool>& stopFlag)
    : inputs_(std::move(inputs)), view_(view), stopFlag_(stopFlag) {}

void TConsoleHost::ShowPageStatus(const jobs::TPageStatus& status) {
  lastStatus_ = status.Text();
  view_.ShowPage(status);
}

void TConsoleHost::ShowFrameError(const std::string& message) {
  view_.ShowError("tarnwell-convert: " + lastStatus_ + ": " + message);
}

void TConsoleHost::ShowWritingStatus() {
  view_.ShowWriting();
}

void TConsoleHost::ShowSaveError(const jobs::TSaveFailure& failure) {
  view_.ShowError(std::string("tarnwell-convert: ") + jobs::kSaveErrorHeadline + " " +
                  jobs::DescribeSaveFailure(failure));
}

void TConsoleHost::OpenWithShell(const std::string& path) {
  platform::OpenWithShell(path);
}

bool TConsoleHost::StopRequested() {
  return stopFlag_.load();
}

}  // namespace tarnwell::cli
