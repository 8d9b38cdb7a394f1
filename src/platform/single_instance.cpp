#include "single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace tarnwell::platform {

namespace {

// Closes a descriptor on every path out of Acquire() that does not hand it over.
class TFd {
 public:
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  [[nodiscard]] int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

[[noreturn]] void ThrowErrno(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

}  // namespace

std::string TSingleInstance::LockFilePath(const std::string& name) {
  // The runtime folder is the user's own for the length of the session; without
  // one, /tmp is shared by everybody, so the user's id goes into the name.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') {
    return std::string(runtime) + "/" + name + ".lock";
  }
  return "/tmp/" + name + "-" + std::to_string(::getuid()) + ".lock";
}

std::unique_ptr<TSingleInstance> TSingleInstance::Acquire(const std::string& name) {
  const std::string path = LockFilePath(name);
  // Close-on-exec, so that a program started from this one (a browser opened from
  // a link) never keeps the lock after this process has gone. No symbolic link is
  // followed: in a shared /tmp the name could have been planted by someone else.
  TFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (fd.Get() < 0) {
    ThrowErrno(errno, "cannot open " + path);
  }
  struct stat info {};
  if (::fstat(fd.Get(), &info) != 0) {
    ThrowErrno(errno, "cannot examine " + path);
  }
  if (!S_ISREG(info.st_mode) || info.st_uid != ::getuid()) {
    ThrowErrno(EPERM, path + " is not a lock file of this user");
  }
  while (::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      return nullptr;
    }
    if (errno != EINTR) {
      ThrowErrno(errno, "cannot lock " + path);
    }
  }
  return std::unique_ptr<TSingleInstance>(new TSingleInstance(fd.Release()));
}

TSingleInstance::~TSingleInstance() {
  // Closing the descriptor releases the lock.
  ::close(fd_);
}

}  // namespace tarnwell::platform
