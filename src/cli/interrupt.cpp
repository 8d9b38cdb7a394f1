#include "interrupt.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tarnwell::cli {

namespace {

// The test gate (see TInterruptSaveMonitor): opening a FIFO for reading waits for a
// writer, and reading it waits until that writer has closed it.
void PassTestGate() {
  const char* gate = std::getenv("TARNWELL_CONVERT_TEST_SAVE_GATE");
  if (gate == nullptr) {
    return;
  }
  const int fd = ::open(gate, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return;
  }
  char byte = 0;
  for (;;) {
    const ssize_t got = ::read(fd, &byte, 1);
    if (got == 0 || (got < 0 && errno != EINTR)) {
      break;
    }
  }
  ::close(fd);
}

}  // namespace

bool TInterruptSaveMonitor::CancelRequested() {
  if (!polled_) {
    polled_ = true;
    PassTestGate();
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
