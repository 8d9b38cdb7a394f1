/*
 * Links the save to the termination signals: a cancel poll reads their stop flag, and the save's
 * temporary file is named to them or withdrawn.
 */
#include "interrupt.h"

namespace tarnwell::cli {

bool TInterruptSaveMonitor::CancelRequested() {
  if (!polled_) {
    polled_ = true;
    platform::PassTestGate("TARNWELL_CONVERT_TEST_SAVE_GATE");
  }
  return signals_.StopFlag().load();
}

void TInterruptSaveMonitor::TemporaryFileNamed(const std::string& path) {
  signals_.RemoveOnForcedEnd(path);
}

void TInterruptSaveMonitor::TemporaryFileGone() {
  signals_.KeepOnForcedEnd();
}

}  // namespace tarnwell::cli
