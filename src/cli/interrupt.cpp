#include "interrupt.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tarnwell::cli {

namespace {

// State the signal handler reads. Only lock-free atomics and a plain buffer written
// while no handler may read it (temporaryPathSet false) qualify.
std::atomic<bool> stopRequested{false};
std::atomic<bool> temporaryPathSet{false};
char temporaryPath[PATH_MAX];
static_assert(std::atomic<bool>::is_always_lock_free);

// Runs on whichever thread the signal lands on, so it uses async-signal-safe calls
// only.
extern "C" void OnInterrupt(int) {
  if (!stopRequested.exchange(true)) {
    return;
  }
  if (temporaryPathSet.load()) {
    ::unlink(temporaryPath);
  }
  // End by SIGINT itself, so that a calling shell sees an interrupted program. The
  // signal is blocked while this handler runs and arrives as it returns.
  ::signal(SIGINT, SIG_DFL);
  ::raise(SIGINT);
}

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

const std::atomic<bool>& InstallStopOnInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  return stopRequested;
}

bool TInterruptSaveMonitor::CancelRequested() {
  if (!polled_) {
    polled_ = true;
    PassTestGate();
  }
  return stopFlag_.load();
}

void TInterruptSaveMonitor::TemporaryFileNamed(const std::string& path) {
  temporaryPathSet.store(false);
  // A path too long for the buffer cannot be created either (open fails with
  // ENAMETOOLONG), so there is nothing to remove.
  if (path.size() >= sizeof temporaryPath) {
    return;
  }
  std::memcpy(temporaryPath, path.c_str(), path.size() + 1);
  temporaryPathSet.store(true);
}

void TInterruptSaveMonitor::TemporaryFileGone() {
  temporaryPathSet.store(false);
}

}  // namespace tarnwell::cli
