#include "shell_open.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

extern char** environ;

namespace tarnwell::platform {

void OpenWithShell(const std::string& target) noexcept {
  // argv is built from copies because posix_spawnp takes non-const pointers.
  std::string program = "xdg-open";
  std::string argument = target;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
    return;
  }
  // xdg-open returns once the viewer has been handed the target; a detached waiter
  // collects its exit status so the process table keeps no zombie.
  try {
    std::thread([child] {
      int status = 0;
      while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (...) {
    // No thread to wait with: the child is left for the system to reap at our exit.
  }
}

}  // namespace tarnwell::platform
