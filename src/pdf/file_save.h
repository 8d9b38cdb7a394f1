// Saving a document to a file (TPdfDocument::SaveToFile): why a save failed, and the
// hook through which a caller follows a save in progress and may abandon it.
#pragma once

#include <cstdint>
#include <string>

#include "pdf/errors.h"

namespace tarnwell::pdf {

// The step of a save at which it stopped.
enum class TSaveStep : std::uint8_t {
  Prepare,  // before any file was made: no page, an unusable path or link, a target
            // that is not a regular file
  Create,   // creating the temporary file in the target's folder
  Write,    // writing the document into it (a full disk, a size limit, no memory)
  Finish,   // setting its permissions, syncing it to disk and closing it
  Cancel,   // the caller's monitor asked to stop (not a fault)
  Replace,  // renaming it over the target
};

// Why a save failed, recorded where it happened.
struct TSaveError {
  TSaveStep Step = TSaveStep::Write;
  // The file or folder the failing step concerned: the target (a symbolic link
  // already followed to the file it names), or its folder for Create.
  std::string Path;
  // errno of the failing system call (ENOMEM when memory ran out); 0 when no call
  // failed, as for a document without pages or a cancelled save.
  int Errno = 0;
  // What was being done, as a phrase naming Path ("cannot write /tmp/out.pdf").
  std::string Description;

  // Description, then ": " and the system's text for Errno when there is one:
  // "cannot write /tmp/out.pdf: No space left on device".
  std::string Message() const;
};

// The one exception SaveToFile throws. what() is Error().Message().
class ESaveError : public EStreamError {
 public:
  explicit ESaveError(TSaveError error);
  const TSaveError& Error() const noexcept { return error_; }

 private:
  TSaveError error_;
};

// A caller's hold on a save in progress. Every call comes from the saving thread,
// inside SaveToFile. An exception thrown from CancelRequested or TemporaryFileNamed
// fails the save like any other; TemporaryFileGone must not throw (it is also called
// while a failure unwinds).
class ISaveMonitor {
 public:
  virtual ~ISaveMonitor() = default;

  // Polled each time written bytes go to the temporary file, and once more when the
  // file is complete, just before it replaces the target. True abandons the save:
  // the temporary file is removed, the target stays as it was, and SaveToFile throws
  // ESaveError with Step Cancel. After the last poll the save runs to its end.
  virtual bool CancelRequested() = 0;

  // The name of the temporary file the save is about to create. From this call
  // until TemporaryFileGone() a file of that name may exist, and it is the save's:
  // for a caller that must remove it where the save itself cannot, such as a signal
  // handler that ends the program. Called again with a new name when the name proves
  // taken (then the file of the first name is not the save's).
  virtual void TemporaryFileNamed(const std::string& path) { (void)path; }

  // The temporary file no longer exists under its name: it replaced the target, or
  // it was removed after a failure.
  virtual void TemporaryFileGone() {}
};

}  // namespace tarnwell::pdf
