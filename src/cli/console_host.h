// The conversion job's host on a console: inputs from the command line, reports on
// stderr through a TProgressView, the stop request from Ctrl+C or another
// termination signal, which also reaches into the save.
#pragma once

#include <string>
#include <utility>
#include <vector>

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
  // With one PDF per GIF, says at once which file was written; either way, for the
  // converter's own tests, passes the gate TARNWELL_CONVERT_TEST_WRITTEN_GATE names,
  // if any (platform::PassTestGate), before the file is verified or the next one
  // begins.
  void ShowDocumentWritten(const std::string& path, int pageCount) override;
  void ShowVerifyingStatus(const std::string& path) override;
  // A file that passed is said unless quiet; one that did not is an error. With
  // one output file both wait for ShowKeptVerifyResults, after the line that says
  // it was written.
  void ShowVerifyResult(const std::string& path, const jobs::TVerifyResult& result) override;

  // Shows the save error kept by ShowSaveError, if any.
  void ShowKeptSaveError();
  // Shows what ShowVerifyResult kept.
  void ShowKeptVerifyResults();

 private:
  void ShowVerifyLine(const std::string& path, const jobs::TVerifyResult& result);

  const jobs::TConversionInputs inputs_;
  TProgressView& view_;
  const platform::TTerminationSignals& signals_;
  TInterruptSaveMonitor saveMonitor_;
  std::string saveError_;
  std::vector<std::pair<std::string, jobs::TVerifyResult>> verifyResults_;
};

}  // namespace tarnwell::cli
