// The conversion job's host on a console: inputs from the command line, reports on
// stderr through a TProgressView, the stop request from Ctrl+C, which also reaches
// into the save.
#pragma once

#include <atomic>
#include <string>

#include "interrupt.h"
#include "jobs/conversion_host.h"
#include "progress_view.h"

namespace tarnwell::cli {

class TConsoleHost final : public jobs::IConversionHost {
 public:
  // `inputs` is what ReadInputs gives; `view` and `stopFlag` must outlive the host.
  TConsoleHost(jobs::TConversionInputs inputs, TProgressView& view,
               const std::atomic<bool>& stopFlag);

  jobs::TConversionInputs ReadInputs() override { return inputs_; }
  bool ShowPreviewsDuringConversion() override { return false; }
  void UpdatePreviewHint() override {}
  void EnterBusyState() override {}
  void SelectCurrentRow(int) override {}
  void ShowPageStatus(const jobs::TPageStatus& status) override;
  // The message names the frame and the file itself.
  void ShowFrameError(const std::string& message) override;
  void ShowWritingStatus() override;
  // "Error on PDF file creation!" and the reason the save met.
  void ShowSaveError(const jobs::TSaveFailure& failure) override;
  void LeaveBusyState() override {}
  void OpenWithShell(const std::string& path) override;
  bool StopRequested() override;
  pdf::ISaveMonitor* SaveMonitor() override { return &saveMonitor_; }

 private:
  const jobs::TConversionInputs inputs_;
  TProgressView& view_;
  const std::atomic<bool>& stopFlag_;
  TInterruptSaveMonitor saveMonitor_;
};

}  // namespace tarnwell::cli
