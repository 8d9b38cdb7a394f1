// Running real programs from tests: the converter itself and the PDF readers that
// check what it wrote. Arguments go to the program as a vector; no shell is involved
// unless a test names one.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tarnwell::test_support {

struct TProcessResult {
  int ExitCode = -1;  // the exit status, or -1 when a signal ended the program
  int Signal = 0;     // the signal that ended it, or 0
  std::string Out;    // everything written to stdout
  std::string Err;    // everything written to stderr
};

// A program started with its stdout and stderr read through pipes (stdin is
// /dev/null). The destructor kills and reaps a program still running.
class TChildProcess {
 public:
  // Starts argv[0] (looked up in PATH) in `workingFolder` (the current one if empty).
  // Throws std::runtime_error when it cannot be started.
  explicit TChildProcess(const std::vector<std::string>& argv,
                         const std::string& workingFolder = {});
  ~TChildProcess();
  TChildProcess(const TChildProcess&) = delete;
  TChildProcess& operator=(const TChildProcess&) = delete;

  // Reads until stderr holds a complete line containing `text`, at most `timeout`.
  // True when it arrived; false at the timeout or when stderr ended first.
  bool WaitForErrLine(const std::string& text, std::chrono::milliseconds timeout);
  void SendSignal(int signal);
  [[nodiscard]] pid_t Pid() const { return pid_; }
  // Reads both pipes to their end and reaps the program. Throws std::runtime_error
  // when it has not ended within `timeout` (it is killed then).
  TProcessResult Wait(std::chrono::milliseconds timeout = std::chrono::seconds(120));

 private:
  // Reads what is available within `timeout`; false once both pipes have ended.
  bool Pump(std::chrono::milliseconds timeout);

  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  TProcessResult result_;
};

// Starts a program and waits for it (at most two minutes).
TProcessResult RunProcess(const std::vector<std::string>& argv,
                          const std::string& workingFolder = {});

}  // namespace tarnwell::test_support
