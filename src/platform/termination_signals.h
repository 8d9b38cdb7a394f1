// The signals by which a user or the system asks a program to end, taken as a
// request to stop instead of an end on the spot.
//
// SIGINT (Ctrl+C), SIGTERM (kill, a shutdown), SIGHUP (the terminal closed, a
// logout) and SIGQUIT (Ctrl+\) end a program at once by default, which leaves a
// save's temporary file behind. While a TTerminationSignals lives, the first of them
// only records itself: it sets a stop flag a job polls, and it makes a descriptor
// readable, which a poll loop or a QSocketNotifier watches. The program then stops
// in its own time, cleans up and ends with ExitStatusForSignal() of the signal. A
// second termination signal means the user insists: it removes the file named by
// RemoveOnForcedEnd (if any) and ends the program at once by that signal.
//
// A signal the program was started with ignored (nohup's SIGHUP, SIGINT and
// SIGQUIT of a background job in a script) stays ignored.
//
// A program can also be ended by exit() from inside a library it runs, with its
// threads still at work: Qt's X11 platform does so when the display goes away (the
// X server ended with the desktop session). While a file is named by
// RemoveOnForcedEnd, such an exit() removes it too, after setting the stop flag so
// that a save still running abandons rather than renames it.
//
// The handlers are process-wide, so one object at a time may exist. The handler
// runs on whichever thread the signal lands on and makes async-signal-safe calls
// only.
#pragma once

#include <array>
#include <atomic>
#include <csignal>
#include <string>

namespace tarnwell::platform {

inline constexpr std::array<int, 4> kTerminationSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The exit status shells give a program ended by `signal` (128 + its number: 130
// for SIGINT, 143 for SIGTERM); a program that stops in an orderly way on such a
// signal ends with it.
constexpr int ExitStatusForSignal(int signal) { return 128 + signal; }

class TTerminationSignals {
 public:
  // Installs the handlers. Throws std::system_error (errno of the failing call)
  // when the descriptor or a handler cannot be set up, and std::logic_error while
  // another TTerminationSignals exists.
  TTerminationSignals();
  // Puts back the handlers that were there before and closes the descriptors.
  ~TTerminationSignals();
  TTerminationSignals(const TTerminationSignals&) = delete;
  TTerminationSignals& operator=(const TTerminationSignals&) = delete;

  // Becomes readable at the first termination signal and stays readable until
  // Drain(). Non-blocking and closed on exec; owned by this object.
  int NotifyFd() const { return readFd_; }
  // Reads what waits on NotifyFd(), so that a watcher stops firing.
  void Drain() const;
  // The first termination signal received since this object was made; 0 while none
  // came.
  int Received() const;
  // True from the first termination signal on: the stop request a job polls. Lives
  // as long as this object.
  const std::atomic<bool>& StopFlag() const;

  // Names the file a second signal, or an exit() while this object lives, removes
  // before the program ends (a save's temporary file, from its creation until it is
  // renamed or removed). A path too long for any file to have is not kept: no such
  // file can exist.
  void RemoveOnForcedEnd(const std::string& path);
  // Forgets that file: it is gone or has become the output.
  void KeepOnForcedEnd();

 private:
  // Puts back the first `handled` signals' previous handlers and closes the
  // descriptors.
  void Uninstall(std::size_t handled);

  int readFd_ = -1;
  int writeFd_ = -1;
  std::array<struct sigaction, kTerminationSignals.size()> previous_{};
};

// For the programs' own tests of these signals: when the environment variable
// `variable` names a FIFO, waits until a writer has opened and closed it, so that a
// test can signal the program at a moment it knows (a save's first poll calls it).
// Returns at once when the variable is unset or the FIFO cannot be opened.
void PassTestGate(const char* variable);

}  // namespace tarnwell::platform
