/*
 * Runs a program through fork and execvp, with stdin from /dev/null and its stdout and stderr
 * going into two pipes. Pump polls once and appends what it reads to result_, closing a pipe when
 * it ends; WaitForErrLine and Wait call it repeatedly against a deadline. Wait drains both pipes
 * before reaping, then sets pid_ to -1, so the destructor kills only a program that Wait never
 * collected.
 */
#include "child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace tarnwell::test_support {

namespace {

void CloseFd(int& fd) {
  if (fd >= 0) {
    ::close(fd);
    fd = -1;
  }
}

}  // namespace

TChildProcess::TChildProcess(const std::vector<std::string>& argv,
                             const std::string& workingFolder) {
  int outPipe[2];
  int errPipe[2];
  // Close-on-exec keeps these ends out of the program; the dup2 copies lack the flag, so only its
  // stdout and stderr survive exec.
  if (::pipe2(outPipe, O_CLOEXEC) != 0) {
    throw std::runtime_error("pipe failed");
  }
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    throw std::runtime_error("pipe failed");
  }
  // Built before fork because execvp needs mutable char* arguments ending in a null pointer, and
  // the child must not allocate.
  std::vector<std::string> copies = argv;
  std::vector<char*> pointers;
  for (std::string& argument : copies) {
    pointers.push_back(argument.data());
  }
  pointers.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ == 0) {
    // Child: only async-signal-safe calls from here to exec.
    const int devNull = ::open("/dev/null", O_RDONLY);
    ::dup2(devNull, STDIN_FILENO);
    ::dup2(outPipe[1], STDOUT_FILENO);
    ::dup2(errPipe[1], STDERR_FILENO);
    if (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0) {
      ::_exit(127);
    }
    ::execvp(pointers[0], pointers.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  // With the parent's write ends closed, a read returns end of file once the program closes its
  // copies, and that is what ends Wait's loop.
  outFd_ = outPipe[0];
  errFd_ = errPipe[0];
  if (pid_ < 0) {
    CloseFd(outFd_);
    CloseFd(errFd_);
    throw std::runtime_error("fork failed");
  }
}

TChildProcess::~TChildProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  CloseFd(outFd_);
  CloseFd(errFd_);
}

bool TChildProcess::Pump(std::chrono::milliseconds timeout) {
  if (outFd_ < 0 && errFd_ < 0) {
    return false;
  }
  // poll ignores negative descriptors and leaves their revents at 0, so a closed pipe is skipped
  // in the loop below.
  pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
  const int ready = ::poll(fds, 2, static_cast<int>(timeout.count()));
  if (ready <= 0) {
    return true;
  }
  char buffer[4096];
  std::string* targets[2] = {&result_.Out, &result_.Err};
  int* descriptors[2] = {&outFd_, &errFd_};
  for (int i = 0; i < 2; ++i) {
    if (*descriptors[i] < 0 || fds[i].revents == 0) {
      continue;
    }
    // A return of 0 (end of file) or -1 closes that pipe.
    const ssize_t got = ::read(*descriptors[i], buffer, sizeof buffer);
    if (got > 0) {
      targets[i]->append(buffer, static_cast<std::size_t>(got));
    } else {
      CloseFd(*descriptors[i]);
    }
  }
  return true;
}

bool TChildProcess::WaitForErrLine(const std::string& text,
                                   std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const std::size_t found = result_.Err.find(text);
    // A match counts only once a newline follows it.
    if (found != std::string::npos && result_.Err.find('\n', found) != std::string::npos) {
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !Pump(left)) {
      return false;
    }
  }
}

void TChildProcess::SendSignal(int signal) {
  if (pid_ > 0) {
    ::kill(pid_, signal);
  }
}

TProcessResult TChildProcess::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (outFd_ >= 0 || errFd_ >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      throw std::runtime_error("program did not end in time");
    }
    Pump(left);
  }
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  // ExitCode stays -1 when a signal ended the program.
  if (WIFEXITED(status)) {
    result_.ExitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result_.Signal = WTERMSIG(status);
  }
  return result_;
}

TProcessResult RunProcess(const std::vector<std::string>& argv,
                          const std::string& workingFolder) {
  TChildProcess child(argv, workingFolder);
  // If Wait throws, the destructor kills and reaps the program.
  return child.Wait();
}

}  // namespace tarnwell::test_support
