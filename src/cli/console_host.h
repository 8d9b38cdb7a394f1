// The conversion job's host on a console: inputs from the command line, reports on
// stderr through a TProgressView, the stop request from Ctrl+C or another
// termination signal, which also reaches into the save.
#pragma once

#include <string>

#include "interrupt.h"
#include "jobs/conversion_host.h"
#include "progress_view.h"

namespace tarnwell::cli {

class TConsoleHost final : public jobs::IConversionHost {
 public:
  // `inputs` is what ReadInputs gives; `view` and `signals` must outlive the host.
  TConsoleHost(jobs::TConversionInputs inputs, TProgressView& view,
               platform::TTerminationSignals& signals);

  jobs::TConversionInputs ReadInputs() override { return inputs_; }
  bool ShowPreviewsDuringConversion() override { return false; }
  void UpdatePreviewHint() override {}
  void EnterBusyState() override {}
  void SelectCurrentRow(int) override {}
  void ShowPageStatus(const jobs::TPageStatus& status) override;
  // The message names the frame and the file itself.
  void ShowFrameError(const std::string& message) override;
  void ShowWritingStatus() override;
  // Keeps "Error on PDF file creation!" and the reason the save met for
  // ShowKeptSaveError: the lines about the inputs that gave no page come first.
  void ShowSaveError(const jobs::TSaveFailure& failure) override;
  void LeaveBusyState() override {}
  void OpenWithShell(const std::string& path) override;
  bool StopRequested() override;
  pdf::ISaveMonitor* SaveMonitor() override { return &saveMonitor_; }

  // Shows the save error kept by ShowSaveError, if any.
  void ShowKeptSaveError();

 private:
  const jobs::TConversionInputs inputs_;
  TProgressView& view_;
  const platform::TTerminationSignals& signals_;
  TInterruptSaveMonitor saveMonitor_;
  std::string saveError_;
};

}  // namespace tarnwell::cli
