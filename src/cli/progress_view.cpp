#include "progress_view.h"

#include <algorithm>

#include "jobs/job_texts.h"

namespace tarnwell::cli {

namespace {

constexpr std::size_t kKeptHead = 12;
constexpr const char* kEllipsis = "... ";
constexpr std::size_t kBarCells = 20;

}  // namespace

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
  const std::string percent = std::to_string(status.Progress) + "%";
  switch (mode_) {
    case TProgressMode::Silent:
      return;
    case TProgressMode::Lines:
      Print("[" + std::string(4 - std::min<std::size_t>(4, percent.size()), ' ') + percent +
            "] " + status.Text());
      return;
    case TProgressMode::Bar: {
      const std::size_t filled =
          std::min<std::size_t>(kBarCells, static_cast<std::size_t>(std::max(0, status.Progress)) *
                                               kBarCells / 100);
      std::string line = "[" + std::string(filled, '#') + std::string(kBarCells - filled, '.') +
                         "] " + std::string(4 - std::min<std::size_t>(4, percent.size()), ' ') +
                         percent + " ";
      // One column is left free so the cursor never wraps onto a new line.
      const std::size_t room = columns_ > line.size() + 1 ? columns_ - line.size() - 1 : 0;
      line += FitText(status.Text(), room);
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
