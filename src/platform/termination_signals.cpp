#include "termination_signals.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace tarnwell::platform {

namespace {

// What the handler reads. A handler cannot be given a context, so this is the
// process's one copy; only lock-free atomics, and a buffer written while the flag
// that lets the handler read it is false.
std::atomic<bool> installed{false};
std::atomic<int> receivedSignal{0};
std::atomic<bool> stopRequested{false};
std::atomic<int> notifyFd{-1};
std::atomic<bool> removePathSet{false};
char removePath[PATH_MAX];
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void OnTerminationSignal(int number) {
  const int savedErrno = errno;
  int none = 0;
  if (receivedSignal.compare_exchange_strong(none, number)) {
    stopRequested.store(true);
    const char byte = 1;
    // A full pipe already says that a signal came.
    [[maybe_unused]] const ssize_t wrote = ::write(notifyFd.load(), &byte, 1);
    errno = savedErrno;
    return;
  }
  if (removePathSet.load()) {
    ::unlink(removePath);
  }
  // End by the signal itself, so that a calling shell sees how the program ended.
  // The signal is blocked while this handler runs and acts as it returns.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(number, &fallback, nullptr);
  ::raise(number);
  errno = savedErrno;
}

// Run by exit(). Registered when a file is first named rather than at start, so that
// it runs before the libraries' own clean-up of what they made after the program
// started (exit() runs those in reverse order): a thread still at work may trip
// over that.
extern "C" void RemoveNamedFileAtExit() {
  if (installed.load() && removePathSet.load()) {
    stopRequested.store(true);
    ::unlink(removePath);
  }
}

[[noreturn]] void ThrowErrno(const char* what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

TTerminationSignals::TTerminationSignals() {
  if (installed.exchange(true)) {
    throw std::logic_error("TTerminationSignals: already installed");
  }
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    installed.store(false);
    ThrowErrno("pipe2");
  }
  readFd_ = fds[0];
  writeFd_ = fds[1];
  receivedSignal.store(0);
  stopRequested.store(false);
  removePathSet.store(false);
  notifyFd.store(writeFd_);

  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  // One handler at a time on a thread: a second signal waits for the first one's
  // handler to finish.
  sigemptyset(&action.sa_mask);
  for (const int signal : kTerminationSignals) {
    sigaddset(&action.sa_mask, signal);
  }
  action.sa_flags = SA_RESTART;
  std::size_t done = 0;
  for (; done < kTerminationSignals.size(); ++done) {
    const int signal = kTerminationSignals[done];
    if (::sigaction(signal, nullptr, &previous_[done]) != 0) {
      break;
    }
    const bool ignored = (previous_[done].sa_flags & SA_SIGINFO) == 0 && previous_[done].sa_handler == SIG_IGN;
    if (!ignored && ::sigaction(signal, &action, nullptr) != 0) {
      break;
    }
  }
  if (done < kTerminationSignals.size()) {
    const int error = errno;
    Uninstall(done);
    errno = error;
    ThrowErrno("sigaction");
  }
}

TTerminationSignals::~TTerminationSignals() { Uninstall(kTerminationSignals.size()); }

void TTerminationSignals::Uninstall(std::size_t handled) {
  for (std::size_t i = 0; i < handled; ++i) {
    ::sigaction(kTerminationSignals[i], &previous_[i], nullptr);
  }
  removePathSet.store(false);
  notifyFd.store(-1);
  ::close(readFd_);
  ::close(writeFd_);
  installed.store(false);
}

void TTerminationSignals::Drain() const {
  char bytes[64];
  while (::read(readFd_, bytes, sizeof bytes) > 0) {
  }
}

int TTerminationSignals::Received() const { return receivedSignal.load(); }

const std::atomic<bool>& TTerminationSignals::StopFlag() const { return stopRequested; }

void TTerminationSignals::RemoveOnForcedEnd(const std::string& path) {
  static std::atomic<bool> exitHandlerRegistered{false};
  if (!exitHandlerRegistered.exchange(true)) {
    std::atexit(RemoveNamedFileAtExit);
  }
  removePathSet.store(false);
  // open() refuses a path this long (ENAMETOOLONG), so no such file exists.
  if (path.size() >= sizeof removePath) {
    return;
  }
  std::memcpy(removePath, path.c_str(), path.size() + 1);
  removePathSet.store(true);
}

void TTerminationSignals::KeepOnForcedEnd() { removePathSet.store(false); }

void PassTestGate(const char* variable) {
  const char* gate = std::getenv(variable);
  if (gate == nullptr) {
    return;
  }
  // Opening a FIFO for reading waits for a writer, and reading it waits until that
  // writer has closed it.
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

}  // namespace tarnwell::platform
