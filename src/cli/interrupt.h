// Ctrl+C for tarnwell-convert.
//
// The first Ctrl+C asks the conversion to stop: the job stops after the current
// file's frames, and a save in progress is abandoned up to the moment its file would
// replace the target (through TInterruptSaveMonitor). Either way nothing is written
// and an existing output stays as it was. A second Ctrl+C ends the program at once,
// by the signal itself, after removing the save's temporary file, so that nothing is
// left beside the target.
#pragma once

#include <atomic>
#include <string>

#include "pdf/file_save.h"

namespace tarnwell::cli {

// Installs the SIGINT handler and returns the stop flag the first Ctrl+C sets. The
// flag lives as long as the program.
const std::atomic<bool>& InstallStopOnInterrupt();

// The save's side of Ctrl+C: cancels once the stop flag is set, and keeps the name of
// the save's temporary file where the signal handler can remove it.
//
// For the converter's own tests, when TARNWELL_CONVERT_TEST_SAVE_GATE names a FIFO,
// the first poll (the temporary file exists by then) waits until a writer has opened
// and closed it: a test can so signal the program at a moment it knows.
class TInterruptSaveMonitor final : public pdf::ISaveMonitor {
 public:
  // `stopFlag` must outlive the monitor.
  explicit TInterruptSaveMonitor(const std::atomic<bool>& stopFlag) : stopFlag_(stopFlag) {}

  bool CancelRequested() override;
  void TemporaryFileNamed(const std::string& path) override;
  void TemporaryFileGone() override;

 private:
  const std::atomic<bool>& stopFlag_;
  bool polled_ = false;
};

}  // namespace tarnwell::cli
