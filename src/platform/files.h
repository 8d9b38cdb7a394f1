// What the file system says about a path, the names in a folder, and a file read
// at any position.
//
// Paths are the system's own byte strings, passed through unchanged. Symbolic links
// are followed everywhere: a link counts as what it leads to, and a link that leads
// nowhere counts as missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwell::platform {

enum class TFileKind : std::uint8_t {
  Missing,      // nothing there, or nothing the process may look at
  RegularFile,
  Folder,
  Other,        // a device, a pipe or a socket
};

// What `path` names.
TFileKind KindOf(const std::string& path);

// The size in bytes the file system gives for `path`; nothing when it cannot be
// looked at. Asking needs no right to read or write the file itself.
std::optional<std::int64_t> SizeOf(const std::string& path);

// The names of the entries directly inside `folder`, in the order the file system
// lists them, hidden ones included, without "." and "..". Nothing when the folder
// cannot be opened (missing, not a folder, no right to read it).
std::optional<std::vector<std::string>> ListFolder(const std::string& folder);

// A regular file opened for reading, read at positions the caller names, so that
// no shared file position is involved. Closed when the object goes.
class TReadOnlyFile {
 public:
  // Opens `path`; nullptr when it cannot be opened for reading or is not a regular
  // file (a folder, a device, a pipe). Never throws for such a file.
  static std::unique_ptr<TReadOnlyFile> Open(const std::string& path);
  ~TReadOnlyFile();
  TReadOnlyFile(const TReadOnlyFile&) = delete;
  TReadOnlyFile& operator=(const TReadOnlyFile&) = delete;

  // The file's size when it was opened.
  std::int64_t Size() const { return size_; }

  // Reads up to `count` bytes starting at byte `offset` into `buffer` with one read
  // (taken again when a signal interrupts it). Returns how many bytes came: fewer
  // than asked near the end of the file, and 0 at or past its end and when the read
  // fails.
  std::size_t ReadAt(void* buffer, std::size_t count, std::int64_t offset) const;

 private:
  TReadOnlyFile(int descriptor, std::int64_t size) : descriptor_(descriptor), size_(size) {}

  const int descriptor_;
  const std::int64_t size_;
};

}  // namespace tarnwell::platform
