#include "platform/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <system_error>
#include <utility>

namespace tarnwell::platform {

namespace {

std::string FullText(int error, const std::string& description) {
  if (error == 0) return description;
  // std::error_code's message is the system's text, fetched thread-safely.
  return description + ": " + std::error_code(error, std::generic_category()).message();
}

[[noreturn]] void Fail(TReplaceStep step, const std::string& path, int error, std::string description) {
  throw EFileReplaceError(step, path, error, std::move(description));
}

// Fails with the errno of the call that just failed and the description `before`
// path `after`. The text is built only once errno is taken: building it allocates,
// and allocating may change errno.
[[noreturn]] void FailHere(TReplaceStep step, const std::string& path, const char* before, const char* after = "") {
  const int error = errno;
  Fail(step, path, error, before + path + after);
}

// The folder part of `target` with its final slash ("" for a bare name), which a
// sibling's name is appended to.
std::string FolderPrefixOf(const std::string& target) {
  const std::size_t slash = target.find_last_of('/');
  return slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
}

// The folder of `target` as a path of its own, for opening it and for messages.
std::string FolderOf(const std::string& target) {
  const std::string prefix = FolderPrefixOf(target);
  if (prefix.empty()) return ".";
  return prefix.size() == 1 ? prefix : prefix.substr(0, prefix.size() - 1);
}

// The permission bits a newly created file gets: 0666 less the process's umask,
// read without changing it (umask() would, for a moment, for every thread).
mode_t NewFileMode() {
  mode_t mask = 022;
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) {
      mask = static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
      break;
    }
  }
  return 0666 & ~mask;
}

// A hidden name in the target's folder, ".tarnwell-" and eight random letters and
// digits. Its length does not depend on the target's, so a target whose name is at
// the file system's limit still gets a temporary sibling.
std::string TemporaryNameIn(const std::string& folderPrefix, std::random_device& random) {
  static constexpr char kLetters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::uint64_t bits = (static_cast<std::uint64_t>(random()) << 32) | random();
  std::string name = folderPrefix + ".tarnwell-";
  for (int i = 0; i < 8; ++i) {
    name += kLetters[bits % (sizeof kLetters - 1)];
    bits /= sizeof kLetters - 1;
  }
  return name;
}

// The file to replace: `path` itself, or the file a symbolic link there names (the
// link stays and keeps pointing at it).
std::string ResolveTarget(const std::string& path) {
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) != 0 || !S_ISLNK(existing.st_mode)) return path;
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (resolved == nullptr) FailHere(TReplaceStep::Prepare, path, "cannot follow the link ");
  return resolved.get();
}

// Makes a rename in the folder of `target` durable. The file is complete and in
// place already, so a failure here changes nothing for the caller.
void SyncFolderOf(const std::string& target) {
  const int descriptor = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

}  // namespace

EFileReplaceError::EFileReplaceError(TReplaceStep step, std::string path, int error, std::string description)
    : std::runtime_error(FullText(error, description)),
      step_(step),
      path_(std::move(path)),
      errno_(error),
      description_(std::move(description)) {}

TFileReplacement::TFileReplacement(const std::string& path, ITemporaryFileWatcher* watcher)
    : watcher_(watcher), target_(ResolveTarget(path)) {
  struct stat existing {};
  if (::stat(target_.c_str(), &existing) == 0) {
    if (S_ISDIR(existing.st_mode)) Fail(TReplaceStep::Prepare, target_, EISDIR, "cannot replace " + target_);
    if (!S_ISREG(existing.st_mode)) {
      Fail(TReplaceStep::Prepare, target_, 0, "cannot replace " + target_ + ": not a regular file");
    }
    permissions_ = existing.st_mode & 07777;
  } else {
    permissions_ = NewFileMode();
  }
  CreateTemporaryFile();
}

void TFileReplacement::CreateTemporaryFile() {
  std::random_device random;
  const std::string prefix = FolderPrefixOf(target_);
  const std::string folder = FolderOf(target_);
  for (int attempt = 0; attempt < 64; ++attempt) {
    temporary_ = TemporaryNameIn(prefix, random);
    if (watcher_ != nullptr) watcher_->TemporaryFileNamed(temporary_);
    descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor_ >= 0) return;
    const int error = errno;
    if (error != EEXIST) {
      if (watcher_ != nullptr) watcher_->TemporaryFileGone();
      Fail(TReplaceStep::Create, folder, error, "cannot create a file in folder " + folder);
    }
  }
  if (watcher_ != nullptr) watcher_->TemporaryFileGone();
  Fail(TReplaceStep::Create, folder, EEXIST, "cannot create a file in folder " + folder);
}

TFileReplacement::~TFileReplacement() {
  if (descriptor_ >= 0) ::close(descriptor_);
  if (committed_) return;
  ::unlink(temporary_.c_str());
  if (watcher_ != nullptr) watcher_->TemporaryFileGone();
}

void TFileReplacement::Write(const void* bytes, std::size_t count) {
  const auto* next = static_cast<const std::uint8_t*>(bytes);
  while (count > 0) {
    const ssize_t written = ::write(descriptor_, next, count);
    const int error = written < 0 ? errno : EIO;
    if (written < 0 && error == EINTR) continue;
    // A regular file takes at least one byte or reports why not; 0 is no progress.
    if (written <= 0) Fail(TReplaceStep::Write, target_, error, "cannot write " + target_);
    next += written;
    count -= static_cast<std::size_t>(written);
  }
}

void TFileReplacement::Finish() {
  if (::fchmod(descriptor_, static_cast<mode_t>(permissions_)) != 0) {
    FailHere(TReplaceStep::Finish, target_, "cannot set the permissions of ");
  }
  if (::fsync(descriptor_) != 0) FailHere(TReplaceStep::Finish, target_, "cannot write ", " to disk");
  const int descriptor = descriptor_;
  descriptor_ = -1;
  // Some file systems report a failed write only here; the descriptor is gone
  // either way.
  if (::close(descriptor) != 0) FailHere(TReplaceStep::Finish, target_, "cannot write ");
}

void TFileReplacement::Commit() {
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) FailHere(TReplaceStep::Replace, target_, "cannot replace ");
  committed_ = true;
  if (watcher_ != nullptr) watcher_->TemporaryFileGone();
  SyncFolderOf(target_);
}

}  // namespace tarnwell::platform
