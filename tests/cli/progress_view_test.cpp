/*
 * Checks FitText, which shortens a line to a width, and TProgressView's output in each mode. Each
 * view writes into a temporary file, which Render then rewinds and reads back as a string to
 * compare. Lines mode writes every event on its own line, Silent writes only errors, and Bar
 * redraws one terminal line.
 */
#include "progress_view.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace tarnwell::cli {
namespace {

TEST(FitTextTest, KeepsTheHeadAndAsMuchTailAsFits) {
  const std::string path = "/home/someone/pictures/holiday/beach.gif - Page 2 of 5";
  EXPECT_EQ(FitText(path, 200), path);
  // At width 40, the head "/home/someon" (12 characters) plus "... " (4) uses 16, which leaves
  // room for the last 24 characters of the path.
  EXPECT_EQ(FitText(path, 40), "/home/someon... " + path.substr(path.size() - 24));
  // Too narrow even for the head: the head and "... " stay, nothing of the tail.
  EXPECT_EQ(FitText(path, 5), "/home/someon... ");
}

// Deleter so the unique_ptr closes the temporary file when Render returns.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// What a view writes for one frame, one error and the end.
std::string Render(TProgressMode mode) {
  const std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
  TProgressView view(file.get(), mode, 60);
  jobs::TPageStatus status{"/p/a.gif", 1, 1, 5, 33};
  view.ShowPage(status);
  view.ShowError("tarnwell-convert: bad frame");
  view.ShowWriting();
  view.ShowDone("/p/out.pdf", 5);
  // Writing leaves the position at the end, so without a rewind the loop would read nothing.
  std::rewind(file.get());
  std::string text;
  for (int c = std::fgetc(file.get()); c != EOF; c = std::fgetc(file.get())) {
    text.push_back(static_cast<char>(c));
  }
  return text;
}

TEST(ProgressViewTest, EachModeWritesItsForm) {
  EXPECT_EQ(Render(TProgressMode::Lines),
            "[ 33%] /p/a.gif - Page 2 of 5\ntarnwell-convert: bad frame\n"
            "Writing PDF document...\nWrote /p/out.pdf (5 pages)\n");
  EXPECT_EQ(Render(TProgressMode::Silent), "tarnwell-convert: bad frame\n");
  const std::string bar = Render(TProgressMode::Bar);
  // rfind with position 0 tests for a prefix: the bar starts with a carriage return and an
  // erase-line sequence, then the filled bar and the page text.
  EXPECT_EQ(bar.rfind("\r\033[K[######..............]  33% /p/a.gif - Page 2 of 5\n", 0), 0U)
      << bar;
}

}  // namespace
}  // namespace tarnwell::cli
