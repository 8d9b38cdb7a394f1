/*
 * Reports conversion progress on a stream in one of three modes. Bar redraws a single line in
 * place with a carriage return and an erase-line escape, Lines prints one line per page, and
 * Silent prints only errors. barShown_ records that the cursor sits at the end of an unfinished
 * bar line, so every other message first ends that line through EndBarLine and never overwrites
 * it.
 */
#include "progress_view.h"

#include <algorithm>

#include "jobs/job_texts.h"

namespace tarnwell::cli {

namespace {

constexpr std::size_t kKeptHead = 12;
constexpr const char* kEllipsis = "... ";
constexpr std::size_t kBarCells = 20;

}  // namespace

// For a 50-character text and width 30: the head is 12 characters plus "... ", 16 in all, which
// leaves room for 14, and the tail is min(14, 38) = 14, giving 30 characters.
std::string FitText(const std::string& text, std::size_t width) {
  if (text.size() <= width) {
    return text;
  }
  const std::string head = text.substr(0, kKeptHead) + kEllipsis;
  const std::size_t room = width > head.size() ? width - head.size() : 0;
  const std::size_t tail = std::min(room, text.size() - kKeptHead);
  return head + text.substr(text.size() - tail);
}

TProgressView::TProgressView(std::FILE* stream, TProgressMode mode, std::size_t columns)
    : stream_(stream), mode_(mode), columns_(std::max<std::size_t>(columns, 40)) {}

void TProgressView::ShowPage(const jobs::TPageStatus& status) {
  // The percentage right-aligned in four columns ("  7%", "100%"). The texts here are
  // built by appending: GCC 12 at -O3 reports overflows that cannot happen inside
  // std::string when a literal is put in front of a temporary string.
  const std::string number = std::to_string(status.Progress) + "%";
  // Progress 7 gives "7%" padded to "  7%"; "100%" gets no padding, and a longer number gets none
  // either.
  std::string percent(4 - std::min<std::size_t>(4, number.size()), ' ');
  percent += number;
  switch (mode_) {
    case TProgressMode::Silent:
      return;
    case TProgressMode::Lines:
      Print("[" + percent + "] " + status.Text());
      return;
    case TProgressMode::Bar: {
      // Progress is clamped below at 0 and the cell count above at kBarCells; 37% fills 37 * 20 /
      // 100 = 7 cells.
      const std::size_t filled =
          std::min<std::size_t>(kBarCells, static_cast<std::size_t>(std::max(0, status.Progress)) *
                                               kBarCells / 100);
      std::string line = "[";
      line.append(filled, '#').append(kBarCells - filled, '.');
      line.append("] ").append(percent).append(" ");
      // One column is left free so the cursor never wraps onto a new line.
      const std::size_t room = columns_ > line.size() + 1 ? columns_ - line.size() - 1 : 0;
      line += FitText(status.Text(), room);
      // "\r" returns to the start of the line and "\033[K" erases what a longer earlier bar left
      // behind.
      std::fprintf(stream_, "\r\033[K%s", line.c_str());
      std::fflush(stream_);
      barShown_ = true;
      return;
    }
  }
}

void TProgressView::ShowWriting() {
  if (mode_ == TProgressMode::Silent) {
    return;
  }
  EndBarLine();
  Print(jobs::kWritingStatusText);
}

void TProgressView::ShowInfo(const std::string& text) {
  if (mode_ == TProgressMode::Silent) {
    return;
  }
  EndBarLine();
  Print(text);
}

// Not gated by mode, so errors still appear under --quiet.
void TProgressView::ShowError(const std::string& text) {
  EndBarLine();
  Print(text);
}

void TProgressView::ShowDone(const std::string& path, int pages) {
  if (mode_ == TProgressMode::Silent) {
    return;
  }
  EndBarLine();
  Print("Wrote " + path + " (" + std::to_string(pages) + (pages == 1 ? " page)" : " pages)"));
}

void TProgressView::ShowStopped() {
  if (mode_ == TProgressMode::Silent) {
    return;
  }
  EndBarLine();
  Print("Stopped: nothing was written.");
}

void TProgressView::EndBarLine() {
  if (barShown_) {
    std::fputc('\n', stream_);
    barShown_ = false;
  }
}

void TProgressView::Print(const std::string& line) {
  std::fprintf(stream_, "%s\n", line.c_str());
  std::fflush(stream_);
}

}  // namespace tarnwell::cli
