/*
 * Answers questions about paths through stat, lists a folder's entries through opendir and
 * readdir, and wraps a read-only descriptor that is read at given positions. KindOf and SizeOf
 * each stat the path anew, so links are followed and any failure reads as missing or as nothing.
 * TReadOnlyFile::Open checks the descriptor it opened with fstat, so the kind and size belong to
 * the file actually opened. ReadAt then uses pread, which leaves the descriptor's shared offset
 * alone.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarnwell::platform {

namespace {

struct TFolderCloser {
  // A unique_ptr calls this only for a non-null pointer, so a failed opendir never reaches
  // closedir.
  void operator()(DIR* folder) const { ::closedir(folder); }
};

}  // namespace

TFileKind KindOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return TFileKind::Missing;
  if (S_ISREG(info.st_mode)) return TFileKind::RegularFile;
  if (S_ISDIR(info.st_mode)) return TFileKind::Folder;
  return TFileKind::Other;
}

std::optional<std::int64_t> SizeOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::int64_t>(info.st_size);
}

std::optional<std::vector<std::string>> ListFolder(const std::string& folder) {
  const std::unique_ptr<DIR, TFolderCloser> listing(::opendir(folder.c_str()));
  if (!listing) return std::nullopt;
  std::vector<std::string> names;
  // readdir returns null both at the end and on an error, so an error part way through still gives
  // the names read so far.
  while (const dirent* entry = ::readdir(listing.get())) {
    const char* const name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    names.emplace_back(name);
  }
  return names;
}

std::unique_ptr<TReadOnlyFile> TReadOnlyFile::Open(const std::string& path) {
  // Without O_NONBLOCK the open of a pipe would wait for a writer; a regular file
  // reads the same either way, and is then read with the flag off again.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return nullptr;
  struct stat info {};
  if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) || ::fcntl(descriptor, F_SETFL, 0) != 0) {
    ::close(descriptor);
    return nullptr;
  }
  return std::unique_ptr<TReadOnlyFile>(new TReadOnlyFile(descriptor, static_cast<std::int64_t>(info.st_size)));
}

TReadOnlyFile::~TReadOnlyFile() { ::close(descriptor_); }

std::size_t TReadOnlyFile::ReadAt(void* buffer, std::size_t count, std::int64_t offset) const {
  // A negative offset is turned away here, where pread would fail on it.
  if (offset < 0) return 0;
  ssize_t got;
  do {
    got = ::pread(descriptor_, buffer, count, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  return got > 0 ? static_cast<std::size_t>(got) : 0;
}

}  // namespace tarnwell::platform
