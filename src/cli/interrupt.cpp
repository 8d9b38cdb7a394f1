#include "interrupt.h"

#include <signal.h>

namespace tarnwell::cli {

namespace {

// Written from the signal handler; only a lock-free atomic may be.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void OnInterrupt(int) {
  stopRequested.store(true);
}

}  // namespace

const std::atomic<bool>& InstallStopOnInterrupt() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  return stopRequested;
}

}  // namespace tarnwell::cli
