// Saving a document: the one-pass file layout, and the safe replacement of a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <random>
#include <string>

#include "pdf/document.h"
#include "pdf/errors.h"
#include "pdf/file_identifier.h"
#include "pdf/file_save.h"

namespace tarnwell::pdf {

void TPdfDocument::WriteToStream(TOutputStream& stream, std::optional<TDateTime> modDate) {
  if (pageCount_ == 0) throw EPdfInvalidOperation("GetPage");
  if (modDate) {
    Information()->SetModDate(*modDate);
  } else if (dates_.Mode == TDateMode::Fixed) {
    Information()->SetModDate(dates_.Moment);
  } else if (dates_.Mode == TDateMode::Clock) {
    Information()->SetModDate(TDateTime::Now());
  }
  catalog_->UpdateOpenAction();
  if (pdfA_) CompleteArchiveMaterial();
  // The fonts know their characters only now that every page is drawn.
  for (const auto& font : fonts_) font->Complete();
  // Images still waiting for a worker are deflated here rather than waited for.
  if (deflatePool_) deflatePool_->RunQueued();

  // An identifier derived from the content is the digest of every byte before the
  // trailer that holds it.
  std::optional<TDigestingStream> digesting;
  if (pdfA_ && contentDerivedId_) digesting.emplace(stream);
  TPdfWrite writer(digesting ? static_cast<TOutputStream&>(*digesting) : stream, codePage_);
  header_->WriteTo(writer);
  xref_->WriteBody(writer);
  trailer_->XrefAddress = static_cast<std::int64_t>(writer.OutputPosition());
  xref_->WriteTable(writer);
  if (digesting) {
    writer.Flush();
    SetFileIdentifier(HexStringOf(digesting->Digest()));
  }
  trailer_->Attributes().FindNumber("Size")->Value = xref_->EntryCount();
  trailer_->WriteTo(writer);
  writer.Flush();
}

namespace {

[[noreturn]] void Fail(TSaveStep step, const std::string& path, int error, std::string description) {
  throw ESaveError(TSaveError{step, path, error, std::move(description)});
}

// Fails with the errno of the call that just failed and the description `before`
// path `after`. The text is built only once errno is taken: building it allocates,
// and allocating may change errno.
[[noreturn]] void FailHere(TSaveStep step, const std::string& path, const char* before, const char* after = "") {
  const int error = errno;
  Fail(step, path, error, before + path + after);
}

void StopIfCancelled(ISaveMonitor* monitor, const std::string& target) {
  if (monitor != nullptr && monitor->CancelRequested()) {
    Fail(TSaveStep::Cancel, target, 0, "the save of " + target + " was stopped");
  }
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

// The temporary file beside the target, created with O_EXCL. Removed when the object
// goes unless Commit() renamed it over the target; the monitor hears of its name
// before it exists and of its end after it is gone.
class TTemporaryFile {
 public:
  TTemporaryFile(const std::string& target, ISaveMonitor* monitor) : target_(target), monitor_(monitor) {
    std::random_device random;
    const std::string prefix = FolderPrefixOf(target);
    const std::string folder = FolderOf(target);
    for (int attempt = 0; attempt < 64; ++attempt) {
      path_ = TemporaryNameIn(prefix, random);
      if (monitor_ != nullptr) monitor_->TemporaryFileNamed(path_);
      fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (fd_ >= 0) return;
      const int error = errno;
      if (error != EEXIST) {
        if (monitor_ != nullptr) monitor_->TemporaryFileGone();
        Fail(TSaveStep::Create, folder, error, "cannot create a file in folder " + folder);
      }
    }
    if (monitor_ != nullptr) monitor_->TemporaryFileGone();
    Fail(TSaveStep::Create, folder, EEXIST, "cannot create a file in folder " + folder);
  }
  ~TTemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    if (committed_) return;
    ::unlink(path_.c_str());
    if (monitor_ != nullptr) monitor_->TemporaryFileGone();
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;

  int Descriptor() const { return fd_; }

  // Gives the file its final permissions, syncs it to disk and closes it.
  void Close(mode_t mode) {
    if (::fchmod(fd_, mode) != 0) FailHere(TSaveStep::Finish, target_, "cannot set the permissions of ");
    if (::fsync(fd_) != 0) FailHere(TSaveStep::Finish, target_, "cannot write ", " to disk");
    const int fd = fd_;
    fd_ = -1;
    // Some file systems report a failed write only here; the descriptor is gone
    // either way.
    if (::close(fd) != 0) FailHere(TSaveStep::Finish, target_, "cannot write ");
  }

  void Commit() {
    if (::rename(path_.c_str(), target_.c_str()) != 0) FailHere(TSaveStep::Replace, target_, "cannot replace ");
    committed_ = true;
    if (monitor_ != nullptr) monitor_->TemporaryFileGone();
  }

 private:
  const std::string target_;
  ISaveMonitor* const monitor_;
  std::string path_;
  int fd_ = -1;
  bool committed_ = false;
};

// The stream a save writes through: a buffer in front of the temporary file's
// descriptor. Each handover to the file asks the monitor whether to go on, and each
// failed write keeps its errno.
class TFileSink final : public TOutputStream {
 public:
  TFileSink(int fd, const std::string& target, ISaveMonitor* monitor)
      : fd_(fd), target_(target), monitor_(monitor), buffer_(new std::uint8_t[kBufferSize]) {}

  void Write(const void* data, std::size_t count) override {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    position_ += count;
    if (count <= kBufferSize - used_) {
      std::memcpy(buffer_.get() + used_, bytes, count);
      used_ += count;
      return;
    }
    Drain();
    if (count < kBufferSize) {
      std::memcpy(buffer_.get(), bytes, count);
      used_ = count;
      return;
    }
    // A long block (an image's data) goes out directly, in pieces, so that a cancel
    // is seen between them.
    for (std::size_t done = 0; done < count; done += kDirectPiece) {
      HandOver(bytes + done, std::min(kDirectPiece, count - done));
    }
  }
  std::uint64_t Position() const override { return position_; }

  // Hands what is still buffered to the file.
  void Drain() {
    if (used_ == 0) return;
    HandOver(buffer_.get(), used_);
    used_ = 0;
  }

 private:
  static constexpr std::size_t kBufferSize = 256 * 1024;
  static constexpr std::size_t kDirectPiece = 4 * 1024 * 1024;

  void HandOver(const std::uint8_t* bytes, std::size_t count) {
    StopIfCancelled(monitor_, target_);
    while (count > 0) {
      const ssize_t written = ::write(fd_, bytes, count);
      const int error = written < 0 ? errno : EIO;
      if (written < 0 && error == EINTR) continue;
      // A regular file takes at least one byte or reports why not; 0 is no progress.
      if (written <= 0) Fail(TSaveStep::Write, target_, error, "cannot write " + target_);
      bytes += written;
      count -= static_cast<std::size_t>(written);
    }
  }

  const int fd_;
  const std::string& target_;
  ISaveMonitor* const monitor_;
  const std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t used_ = 0;
  std::uint64_t position_ = 0;
};

// Makes the rename durable. The file is complete and in place already, so a
// failure here changes nothing for the caller.
void SyncFolderOf(const std::string& target) {
  const int fd = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The file a save must replace: `path` itself, or the file a symbolic link there
// names (the link stays and keeps pointing at it).
std::string ResolveTarget(const std::string& path) {
  struct stat existing {};
  if (::lstat(path.c_str(), &existing) != 0 || !S_ISLNK(existing.st_mode)) return path;
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (resolved == nullptr) FailHere(TSaveStep::Prepare, path, "cannot follow the link ");
  return resolved.get();
}

}  // namespace

void TPdfDocument::SaveToFile(const std::string& path, ISaveMonitor* monitor) {
  if (path.empty()) Fail(TSaveStep::Prepare, path, 0, "no output file name given");
  if (path.back() == '/') Fail(TSaveStep::Prepare, path, EISDIR, "cannot write " + path);
  // A document without a page fails before any file is touched.
  if (pageCount_ == 0) Fail(TSaveStep::Prepare, path, 0, "cannot write " + path + ": the document has no page");
  try {
    const std::string target = ResolveTarget(path);
    mode_t mode = 0;
    struct stat existing {};
    if (::stat(target.c_str(), &existing) == 0) {
      if (S_ISDIR(existing.st_mode)) Fail(TSaveStep::Prepare, target, EISDIR, "cannot replace " + target);
      if (!S_ISREG(existing.st_mode)) {
        Fail(TSaveStep::Prepare, target, 0, "cannot replace " + target + ": not a regular file");
      }
      mode = existing.st_mode & 07777;
    } else {
      mode = NewFileMode();
    }
    TTemporaryFile temporary(target, monitor);
    try {
      TFileSink sink(temporary.Descriptor(), target, monitor);
      WriteToStream(sink, std::nullopt);
      sink.Drain();
    } catch (const ESaveError&) {
      throw;
    } catch (const std::bad_alloc&) {
      Fail(TSaveStep::Write, target, ENOMEM, "cannot write " + target);
    } catch (const std::exception& e) {
      Fail(TSaveStep::Write, target, 0, "cannot write " + target + " (" + e.what() + ")");
    }
    temporary.Close(mode);
    StopIfCancelled(monitor, target);
    temporary.Commit();
    SyncFolderOf(target);
  } catch (const std::bad_alloc&) {
    Fail(TSaveStep::Prepare, path, ENOMEM, "cannot write " + path);
  }
}

bool TPdfDocument::WriteToFile(const std::string& path) noexcept {
  try {
    SaveToFile(path);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace tarnwell::pdf
