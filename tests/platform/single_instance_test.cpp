// The single-instance guard between real processes: refused while another process
// holds it, free again once that process has ended, however it ended.
#include "platform/single_instance.h"

#include "child_process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace tarnwell::platform {
namespace {

using test_support::TChildProcess;
using test_support::TTempFolder;
using namespace std::chrono_literals;

// One lock name serves every test and the holder program; each test's own runtime folder keeps
// their lock files apart.
constexpr const char* kName = "TarnwellGuardTest";

// The holder program's path comes from a macro the build defines.
std::string Holder() { return TARNWELL_SINGLE_INSTANCE_HOLDER; }

// Every test gets a runtime folder of its own, so tests never meet each other or
// a copy of the program the user has open.
class SingleInstanceTest : public ::testing::Test {
 protected:
  // The old value is kept only when it was set, so TearDown can tell an unset variable from one
  // that held a value and restore exactly that.
  void SetUp() override {
    const char* runtime = ::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr) {
      savedRuntime_ = runtime;
    }
    ::setenv("XDG_RUNTIME_DIR", runtime_.Path().c_str(), 1);
  }
  void TearDown() override {
    if (savedRuntime_) {
      ::setenv("XDG_RUNTIME_DIR", savedRuntime_->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
  }

  TTempFolder runtime_;
  std::optional<std::string> savedRuntime_;
};

// With XDG_RUNTIME_DIR set, the lock is NAME.lock inside it. Without it, the lock is
// /tmp/NAME-UID.lock, where the user id keeps different users' locks apart.
TEST_F(SingleInstanceTest, LivesInTheRuntimeFolder) {
  EXPECT_EQ(TSingleInstance::LockFilePath(kName), runtime_.File(std::string(kName) + ".lock"));
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(TSingleInstance::LockFilePath(kName),
            "/tmp/" + std::string(kName) + "-" + std::to_string(::getuid()) + ".lock");
}

// Destroying the guard releases the lock, so a later Acquire in the same process succeeds.
TEST_F(SingleInstanceTest, OneHolderAtATimeWithinAProcess) {
  auto first = TSingleInstance::Acquire(kName);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(TSingleInstance::Acquire(kName), nullptr);
  first.reset();
  EXPECT_NE(TSingleInstance::Acquire(kName), nullptr);
}

struct TEnding {
  const char* Name;
  const char* Mode;  // what the holder does after taking the lock
  int Signal;        // sent to end it, or 0 when it ends by itself
};

class HolderEnding : public SingleInstanceTest, public ::testing::WithParamInterface<TEnding> {};

// In exit mode, the holder may already be gone, so refusal is checked only for the signalled case,
// while the holder still runs. The final Acquire shows the lock is freed when the process ends,
// even by SIGKILL, which gives the holder no chance to clean up.
TEST_P(HolderEnding, RefusedWhileTheHolderRunsFreeAfterwards) {
  const TEnding& ending = GetParam();
  TChildProcess holder({Holder(), kName, ending.Mode});
  ASSERT_TRUE(holder.WaitForErrLine("held", 30s));
  if (ending.Signal != 0) {
    EXPECT_EQ(TSingleInstance::Acquire(kName), nullptr);
    holder.SendSignal(ending.Signal);
  }
  const auto result = holder.Wait(30s);
  EXPECT_EQ(result.Signal, ending.Signal);
  EXPECT_NE(TSingleInstance::Acquire(kName), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Guard, HolderEnding,
                         ::testing::Values(TEnding{"EndedNormally", "exit", 0},
                                           TEnding{"Crashed", "hold", SIGKILL}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The holder reports a refusal with exit code 1 and the word "refused" on stderr.
TEST_F(SingleInstanceTest, HeldByAnotherProcessIsRefusedThere) {
  const auto mine = TSingleInstance::Acquire(kName);
  ASSERT_NE(mine, nullptr);
  const auto result = test_support::RunProcess({Holder(), kName, "exit"});
  EXPECT_EQ(result.ExitCode, 1);
  EXPECT_NE(result.Err.find("refused"), std::string::npos);
}

// The holder prints "child PID"; the text after the six characters of "child " is the pid. Acquire
// is tried while that child still runs, and the child is killed before the expectation so it never
// outlives the test.
TEST_F(SingleInstanceTest, AProgramStartedByTheHolderDoesNotKeepTheLock) {
  TChildProcess holder({Holder(), kName, "spawn"});
  ASSERT_TRUE(holder.WaitForErrLine("held", 30s));
  const auto result = holder.Wait(30s);
  ASSERT_EQ(result.ExitCode, 0);
  const auto at = result.Err.find("child ");
  ASSERT_NE(at, std::string::npos);
  const pid_t child = std::stoi(result.Err.substr(at + 6));
  const bool free = TSingleInstance::Acquire(kName) != nullptr;
  ::kill(child, SIGKILL);
  EXPECT_TRUE(free) << "the holder's child inherited the lock";
}

// A symlink to a victim file, and then a FIFO, are planted at the lock path. Acquire must throw
// for both and leave the victim's "keep" unchanged. The link is removed first because mkfifo fails
// on a path that already exists.
TEST_F(SingleInstanceTest, PlantedLinkOrFifoIsNeverUsed) {
  const std::string lock = TSingleInstance::LockFilePath(kName);
  const std::string victim = runtime_.File("victim");
  std::ofstream(victim) << "keep";
  std::filesystem::create_symlink(victim, lock);
  EXPECT_THROW((void)TSingleInstance::Acquire(kName), std::system_error);
  std::filesystem::remove(lock);
  ::mkfifo(lock.c_str(), 0600);
  EXPECT_THROW((void)TSingleInstance::Acquire(kName), std::system_error);
  std::ifstream in(victim);
  std::string content;
  in >> content;
  EXPECT_EQ(content, "keep");
}

}  // namespace
}  // namespace tarnwell::platform
