// Writing a file so that it replaces its target whole or not at all, and durably.
//
// The bytes go into a hidden temporary file beside the target (".tarnwell-" and
// eight random letters and digits, created exclusively with the permissions 0600).
// Once complete, the file gets its final permissions, is synced to disk and closed,
// and is renamed over the target; the rename is then synced too. Until that rename
// the target stays exactly as it was, and a replacement that is abandoned or fails
// removes its temporary file. A symbolic link at the target's place is followed: the
// file it names is replaced and the link keeps pointing at it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace tarnwell::platform {

// The step of a replacement at which it failed.
enum class TReplaceStep : std::uint8_t {
  Prepare,  // following a link at the target's place, or a target that is a folder
            // or not a regular file
  Create,   // creating the temporary file in the target's folder
  Write,    // writing into it (a full disk, a size limit)
  Finish,   // setting its permissions, syncing it to disk and closing it
  Replace,  // renaming it over the target
};

// Why a replacement failed: the step, the file or folder it concerned, the errno of
// the failing call (0 when none failed) and what was being done, as a phrase naming
// that path ("cannot write /tmp/out.pdf"). what() is the phrase followed by ": "
// and the system's text for the errno when there is one ("cannot write
// /tmp/out.pdf: No space left on device").
class EFileReplaceError : public std::runtime_error {
 public:
  EFileReplaceError(TReplaceStep step, std::string path, int error, std::string description);

  TReplaceStep Step() const noexcept { return step_; }
  const std::string& Path() const noexcept { return path_; }
  int Errno() const noexcept { return errno_; }
  const std::string& Description() const noexcept { return description_; }

 private:
  TReplaceStep step_;
  std::string path_;
  int errno_;
  std::string description_;
};

// Hears of the temporary file, for a caller that must remove it where the
// replacement itself cannot (a signal handler that ends the program).
class ITemporaryFileWatcher {
 public:
  virtual ~ITemporaryFileWatcher() = default;
  // The name of the temporary file about to be created; from now until
  // TemporaryFileGone() a file of that name may exist and is the replacement's.
  // Called again with a new name when the name proves taken. May throw: the
  // replacement then fails.
  virtual void TemporaryFileNamed(const std::string& path) = 0;
  // The temporary file no longer exists under its name: it replaced the target, or
  // it was removed. Also called while a failure unwinds, so it must not throw.
  virtual void TemporaryFileGone() = 0;
};

class TFileReplacement {
 public:
  // Settles the file to replace (`path`, or the file a symbolic link there names)
  // and creates the temporary file beside it. The finished file gets the
  // permissions of the file it replaces, or those a new file gets under the
  // process's umask. Throws EFileReplaceError (steps Prepare and Create); a failure
  // leaves nothing behind. `watcher` may be null; it must outlive the object.
  TFileReplacement(const std::string& path, ITemporaryFileWatcher* watcher);
  // Removes the temporary file unless Commit() made it the target.
  ~TFileReplacement();
  TFileReplacement(const TFileReplacement&) = delete;
  TFileReplacement& operator=(const TFileReplacement&) = delete;

  // The file being replaced (a link already followed).
  const std::string& Target() const noexcept { return target_; }

  // Appends `count` bytes to the temporary file, all of them. Throws
  // EFileReplaceError (step Write) with the errno of the failed write, EIO when the
  // file took nothing and said nothing.
  void Write(const void* bytes, std::size_t count);
  // Gives the complete file its permissions, syncs it to disk and closes it. Throws
  // EFileReplaceError (step Finish).
  void Finish();
  // Renames the finished file over the target, then syncs the folder so the rename
  // lasts (a failure of that last sync changes nothing: the file is in place).
  // Throws EFileReplaceError (step Replace).
  void Commit();

 private:
  void CreateTemporaryFile();

  ITemporaryFileWatcher* const watcher_;
  std::string target_;
  std::string temporary_;
  unsigned permissions_ = 0;
  int descriptor_ = -1;
  bool committed_ = false;
};

}  // namespace tarnwell::platform
