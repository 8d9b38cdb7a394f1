// How tarnwell-convert reports on stderr: a one-line bar redrawn in place on a
// terminal, one plain line per step otherwise, nothing but errors when quiet.
#pragma once

#include <cstdio>
#include <string>

#include "jobs/conversion_host.h"

namespace tarnwell::cli {

enum class TProgressMode { Bar, Lines, Silent };

// Shortens `text` to at most `width` characters the way the window's status label is
// fitted: the first 12 characters, "... ", then as long a tail as fits. Text that fits
// is returned unchanged. Counts bytes, which is exact for the 8-bit texts used here.
std::string FitText(const std::string& text, std::size_t width);

class TProgressView {
 public:
  // Writes to `stream`, which the caller keeps open; `columns` is the terminal's width
  // (used by the bar only).
  TProgressView(std::FILE* stream, TProgressMode mode, std::size_t columns);

  void ShowPage(const jobs::TPageStatus& status);
  void ShowWriting();
  // A line that is neither progress nor an error ("verified: ..."), shown unless
  // silent.
  void ShowInfo(const std::string& text);
  // Errors and warnings are shown in every mode; they never mix with a bar line.
  void ShowError(const std::string& text);
  void ShowDone(const std::string& path, int pages);
  void ShowStopped();

 private:
  void EndBarLine();
  void Print(const std::string& line);

  std::FILE* stream_;
  TProgressMode mode_;
  std::size_t columns_;
  bool barShown_ = false;
};

}  // namespace tarnwell::cli
