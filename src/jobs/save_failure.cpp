#include "jobs/save_failure.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarnwell::jobs {

namespace {

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    return ".";
  }
  if (slash == 0) {
    return "/";
  }
  return path.substr(0, slash);
}

std::string ErrnoText(int error) {
  return std::strerror(error);
}

}  // namespace

std::string DescribeSaveFailure(const TSaveFailure& failure) {
  if (failure.PageCount <= 0) {
    return "no page was converted";
  }
  const std::string folder = FolderOf(failure.OutputPath);
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0) {
    return "folder " + folder + ": " + ErrnoText(errno);
  }
  if (!S_ISDIR(info.st_mode)) {
    return "folder " + folder + ": " + ErrnoText(ENOTDIR);
  }
  // The file is written beside its final place first, so the folder must take new files.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return "folder " + folder + ": " + ErrnoText(errno);
  }
  if (::stat(failure.OutputPath.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) {
      return failure.OutputPath + ": " + ErrnoText(EISDIR);
    }
    if (::access(failure.OutputPath.c_str(), W_OK) != 0) {
      return failure.OutputPath + ": " + ErrnoText(errno);
    }
  }
  return failure.OutputPath + ": the file could not be written (disk full or out of memory?)";
}

}  // namespace tarnwell::jobs
