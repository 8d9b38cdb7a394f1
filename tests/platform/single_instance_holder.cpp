// Holds the single-instance lock for the guard's tests, in a process of its own.
//
//   tarnwell_single_instance_holder NAME hold      hold until killed
//   tarnwell_single_instance_holder NAME exit      exit normally at once
//   tarnwell_single_instance_holder NAME spawn     start `sleep 60` (which outlives
//                                                  this process), then exit
//
// Reports on stderr: "held" once it holds the lock, "child PID" for a spawned
// child, "refused" when another process holds the lock.
#include "platform/single_instance.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

extern char** environ;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s NAME hold|exit|spawn\n", argv[0]);
    return 2;
  }
  const auto guard = tarnwell::platform::TSingleInstance::Acquire(argv[1]);
  if (!guard) {
    std::fprintf(stderr, "refused\n");
    return 1;
  }
  std::fprintf(stderr, "held\n");
  if (std::strcmp(argv[2], "spawn") == 0) {
    char program[] = "sleep";
    char seconds[] = "60";
    char* childArgv[] = {program, seconds, nullptr};
    // The child's output goes nowhere, so it does not hold this process's pipes
    // open after this process has ended; every other descriptor it inherits.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program, &actions, nullptr, childArgv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
      return 3;
    }
    std::fprintf(stderr, "child %d\n", static_cast<int>(child));
    return 0;
  }
  if (std::strcmp(argv[2], "hold") == 0) {
    for (;;) {
      ::pause();
    }
  }
  return 0;
}
