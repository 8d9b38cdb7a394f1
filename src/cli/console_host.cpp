/*
 * Adapts the conversion job's host calls to a console. Page, writing and frame reports go straight
 * to the TProgressView. With a single output file, the save error and verify results are kept
 * until RunConversion shows them through ShowKeptSaveError and ShowKeptVerifyResults, after its
 * own lines about the inputs. With --each (EachFolder not empty), each is shown as it comes. The
 * stop request is read from the termination signals, which the save monitor shares.
 */
#include "console_host.h"

#include <utility>

#include "jobs/job_texts.h"
#include "platform/shell_open.h"
#include "platform/termination_signals.h"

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
  // Nothing selected is kept without the save headline, and RunConversion then ends with a usage
  // error.
  if (failure.Reason == jobs::kNothingSelectedText) {
    saveError_ = std::string("tarnwell-convert: ") + jobs::kNothingSelectedText + "; nothing was written";
    return;
  }
  std::string error = std::string("tarnwell-convert: ") + jobs::kSaveErrorHeadline + " " + failure.Reason;
  // With one PDF per GIF each failure is said as it comes, naming its file.
  if (!inputs_.EachFolder.empty()) {
    // Only when no page was converted is the output path named as not written.
    if (failure.Reason == jobs::kNoPageConvertedText) error += ": " + failure.OutputPath + " is not written";
    view_.ShowError(error);
    return;
  }
  saveError_ = std::move(error);
}

void TConsoleHost::ShowDocumentWritten(const std::string& path, int pageCount) {
  // With one output file, RunConversion's ShowDone announces it after the job, so nothing is shown
  // here.
  if (!inputs_.EachFolder.empty()) view_.ShowDone(path, pageCount);
  platform::PassTestGate("TARNWELL_CONVERT_TEST_WRITTEN_GATE");
}

void TConsoleHost::ShowVerifyingStatus(const std::string& path) { view_.ShowInfo("Verifying " + path + "..."); }

void TConsoleHost::ShowVerifyResult(const std::string& path, const jobs::TVerifyResult& result) {
  if (inputs_.EachFolder.empty()) {
    // Kept in arrival order and shown only after the line that says the file was written.
    verifyResults_.emplace_back(path, result);
    return;
  }
  ShowVerifyLine(path, result);
}

void TConsoleHost::ShowKeptVerifyResults() {
  for (const auto& [path, result] : verifyResults_) ShowVerifyLine(path, result);
}

void TConsoleHost::ShowVerifyLine(const std::string& path, const jobs::TVerifyResult& result) {
  if (result.Passed) {
    view_.ShowInfo(path + ": " + result.Text);
  } else {
    view_.ShowError("tarnwell-convert: " + path + " failed the check after writing: " + result.Text);
  }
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
  // The same flag the save monitor polls, so the job and its save see a stop together.
  return signals_.StopFlag().load();
}

}  // namespace tarnwell::cli
