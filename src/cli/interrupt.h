// Ctrl+C and the other termination signals for tarnwell-convert.
//
// The first Ctrl+C, SIGTERM, SIGHUP or SIGQUIT asks the conversion to stop: the job
// stops before the next frame (or part-way through a large page), and a save in
// progress is abandoned up to the moment its file would replace the target
// (through TInterruptSaveMonitor).
// Either way nothing is written, an existing output stays as it was, and the
// program ends with 128 + the signal's number. A second one ends the program at
// once, by that signal, after removing the save's temporary file, so that nothing
// is left beside the target (see platform::TTerminationSignals).
#pragma once

#include <string>

#include "pdf/file_save.h"
#include "platform/termination_signals.h"

namespace tarnwell::cli {

// The save's side of the signals: cancels once a stop was requested, and names the
// save's temporary file for a second signal to remove.
//
// For the converter's own tests, when TARNWELL_CONVERT_TEST_SAVE_GATE names a FIFO,
// the first poll (the temporary file exists by then) waits until a writer has opened
// and closed it: a test can so signal the program at a moment it knows.
class TInterruptSaveMonitor final : public pdf::ISaveMonitor {
 public:
  // `signals` must outlive the monitor.
  explicit TInterruptSaveMonitor(platform::TTerminationSignals& signals) : signals_(signals) {}

  bool CancelRequested() override;
  void TemporaryFileNamed(const std::string& path) override;
  void TemporaryFileGone() override;

 private:
  platform::TTerminationSignals& signals_;
  bool polled_ = false;
};

}  // namespace tarnwell::cli
