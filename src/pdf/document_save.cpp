// Saving a document: the one-pass file layout, and the safe replacement of a file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "pdf/document.h"
#include "pdf/errors.h"

namespace tarnwell::pdf {

void TPdfDocument::WriteToStream(TOutputStream& stream, std::optional<TDateTime> modDate) {
  canvas_->GetPage();
  Information()->SetModDate(modDate ? *modDate : TDateTime::Now());
  catalog_->UpdateOpenAction();
  // Images still waiting for a worker are deflated here rather than waited for.
  if (deflatePool_) deflatePool_->RunQueued();

  TPdfWrite writer(stream, codePage_);
  header_->WriteTo(writer);
  for (int i = 1; i < xref_->EntryCount(); ++i) {
    TPdfXrefEntry& entry = xref_->Entry(i);
    const std::uint64_t position = writer.OutputPosition();
    entry.Value->WriteObject(writer);
    entry.ByteOffset = static_cast<std::int64_t>(position);
  }
  trailer_->XrefAddress = static_cast<std::int64_t>(writer.OutputPosition());
  xref_->WriteTable(writer);
  trailer_->Attributes().FindNumber("Size")->Value = xref_->EntryCount();
  trailer_->WriteTo(writer);
  writer.Flush();
}

namespace {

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

// A temporary file next to the target; removed unless Commit() renamed it over the
// target. Owns its FILE until Close().
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) {
    const std::size_t slash = target.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    path_ = folder + "." + name + ".XXXXXX";
    const int fd = mkostemp(path_.data(), O_CLOEXEC);
    if (fd < 0) throw EStreamError("WriteToFile: cannot create a file in the target's folder");
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
      ::close(fd);
      ::unlink(path_.c_str());
      throw EStreamError("WriteToFile");
    }
  }
  ~TemporaryFile() {
    if (file_ != nullptr) std::fclose(file_);
    if (!committed_) ::unlink(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  std::FILE* File() const { return file_; }

  // Flushes, syncs, sets the mode and closes; every step is checked.
  void Close(mode_t mode) {
    const bool written = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    const int fd = fileno(file_);
    const bool synced = written && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written || !synced || !closed) throw EStreamError("WriteToFile: write error");
  }

  void Commit(const std::string& target) {
    if (std::rename(path_.c_str(), target.c_str()) != 0) throw EStreamError("WriteToFile: rename");
    committed_ = true;
  }

 private:
  std::string path_;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
};

// Makes the rename durable. The file is complete and in place already, so a
// failure here changes nothing for the caller.
void SyncFolderOf(const std::string& target) {
  const std::size_t slash = target.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool TPdfDocument::WriteToFile(const std::string& path) noexcept {
  try {
    if (path.empty() || path.back() == '/') return false;
    // A document without a page fails before any file is touched.
    canvas_->GetPage();
    // Replacing a symbolic link replaces the file it points to, not the link.
    std::string target = path;
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0 && S_ISLNK(existing.st_mode)) {
      char* const resolved = ::realpath(path.c_str(), nullptr);
      if (resolved == nullptr) return false;
      target = resolved;
      std::free(resolved);
    }
    mode_t mode = 0;
    if (::stat(target.c_str(), &existing) == 0) {
      if (!S_ISREG(existing.st_mode)) return false;
      mode = existing.st_mode & 07777;
    } else {
      mode = NewFileMode();
    }
    TemporaryFile temporary(target);
    TStdioStream stream(temporary.File());
    WriteToStream(stream, std::nullopt);
    temporary.Close(mode);
    temporary.Commit(target);
    SyncFolderOf(target);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace tarnwell::pdf
