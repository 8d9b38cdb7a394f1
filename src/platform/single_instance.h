// The guard that lets one copy of a program run at a time for a user.
//
// The guard is an exclusive lock (flock) on a file named after the program in the
// user's runtime folder ($XDG_RUNTIME_DIR, or a per-user file in /tmp when the
// session has none). The kernel drops the lock when the holding process ends in any
// way, so a copy that crashed never blocks the next start. The file itself is left
// in place; only the lock counts.
#pragma once

#include <memory>
#include <string>
#include <system_error>

namespace tarnwell::platform {

class TSingleInstance {
 public:
  // Takes the lock named `name`. Returns the held lock, or nullptr when another
  // process holds it. Throws std::system_error (with the failing call's errno)
  // when the lock file cannot be opened or locked for another reason, including a
  // file at the lock's place that is not a regular file of this user.
  [[nodiscard]] static std::unique_ptr<TSingleInstance> Acquire(const std::string& name);

  // Where the lock named `name` lives for this user and session.
  [[nodiscard]] static std::string LockFilePath(const std::string& name);

  // Releases the lock.
  ~TSingleInstance();
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;

 private:
  explicit TSingleInstance(int fd) : fd_(fd) {}

  int fd_;
};

}  // namespace tarnwell::platform
