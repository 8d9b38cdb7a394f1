// Termination signals taken as a request to stop: raised in the test process for
// the first signal, and in a death test's child for the second, which ends it.
#include "platform/termination_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "temp_folder.h"

namespace tarnwell::platform {
namespace {

// Whether the descriptor can be read without waiting, as a QSocketNotifier sees it.
bool Readable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  return ::poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
}

// The handler a signal has now.
void (*HandlerOf(int signal))(int) {
  struct sigaction current {};
  ::sigaction(signal, nullptr, &current);
  return current.sa_handler;
}

// In a death test's child: names `kept`, then forgets it and names `named`, and
// raises `signal` twice.
void SignalTwice(int signal, const std::string& named, const std::string& kept) {
  const rlimit noCore{0, 0};  // SIGQUIT would leave a core file
  ::setrlimit(RLIMIT_CORE, &noCore);
  TTerminationSignals signals;
  signals.RemoveOnForcedEnd(kept);
  signals.KeepOnForcedEnd();
  signals.RemoveOnForcedEnd(named);
  ::raise(signal);
  ::raise(signal);
  std::_Exit(0);
}

// In a death test's child: names `kept`, then forgets it and names `named`, and
// ends by exit() as a library does that finds its display gone.
void ExitWhileNamed(const std::string& named, const std::string& kept) {
  TTerminationSignals signals;
  signals.RemoveOnForcedEnd(kept);
  signals.KeepOnForcedEnd();
  signals.RemoveOnForcedEnd(named);
  std::exit(1);
}

class TerminationSignal : public ::testing::TestWithParam<int> {};

// raise() runs the handler before it returns, so everything is visible at once.
TEST_P(TerminationSignal, FirstOneIsRecordedAndAnnounced) {
  const int signal = GetParam();
  {
    const TTerminationSignals signals;
    EXPECT_EQ(signals.Received(), 0);
    EXPECT_FALSE(signals.StopFlag().load());
    EXPECT_FALSE(Readable(signals.NotifyFd()));

    ASSERT_EQ(::raise(signal), 0);

    EXPECT_EQ(signals.Received(), signal);
    EXPECT_TRUE(signals.StopFlag().load());
    EXPECT_TRUE(Readable(signals.NotifyFd()));
    signals.Drain();
    EXPECT_FALSE(Readable(signals.NotifyFd()));
    EXPECT_EQ(signals.Received(), signal) << "draining forgets nothing";
  }
  EXPECT_EQ(HandlerOf(signal), SIG_DFL) << "the handler before is back";
}

// A second signal ends the program at once by that signal, taking the named file
// with it; a file no longer named stays.
TEST_P(TerminationSignal, SecondOneEndsTheProgramAndRemovesTheNamedFile) {
  const int signal = GetParam();
  const test_support::TTempFolder folder;
  const std::string named = folder.File(".tarnwell-temporary");
  const std::string kept = folder.File("kept");
  for (const std::string& path : {named, kept}) {
    std::ofstream(path) << "x";
  }

  EXPECT_EXIT(SignalTwice(signal, named, kept), ::testing::KilledBySignal(signal), "");

  EXPECT_FALSE(std::filesystem::exists(named));
  EXPECT_TRUE(std::filesystem::exists(kept));
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignal, ::testing::ValuesIn(kTerminationSignals),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// Qt's X11 platform ends the program with exit() from inside its event loop when
// the X server goes away; the named file goes with it, a file no longer named stays.
TEST(TerminationSignals, AnExitWhileAFileIsNamedRemovesIt) {
  const test_support::TTempFolder folder;
  const std::string named = folder.File(".tarnwell-temporary");
  const std::string kept = folder.File("kept");
  for (const std::string& path : {named, kept}) {
    std::ofstream(path) << "x";
  }

  EXPECT_EXIT(ExitWhileNamed(named, kept), ::testing::ExitedWithCode(1), "");

  EXPECT_FALSE(std::filesystem::exists(named));
  EXPECT_TRUE(std::filesystem::exists(kept));
}

// nohup starts a program with SIGHUP ignored: it must stay so.
TEST(TerminationSignals, ASignalIgnoredAtTheStartStaysIgnored) {
  ::signal(SIGHUP, SIG_IGN);
  {
    const TTerminationSignals signals;
    ::raise(SIGHUP);
    EXPECT_EQ(signals.Received(), 0);
    EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
  }
  EXPECT_EQ(HandlerOf(SIGHUP), SIG_IGN);
  ::signal(SIGHUP, SIG_DFL);
}

TEST(TerminationSignals, OneAtATime) {
  const TTerminationSignals signals;
  EXPECT_THROW(TTerminationSignals second, std::logic_error);
  ::raise(SIGTERM);
  EXPECT_EQ(signals.Received(), SIGTERM) << "the first one still works";
}

}  // namespace
}  // namespace tarnwell::platform
