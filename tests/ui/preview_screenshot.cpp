// Takes a PNG of the window with a filled list and an animation previewed
// mid-play: several rows added the way the loading job adds them (GIF files
// written by the tests' own encoder to a temporary folder), one highlighted,
// its animation caught on a middle frame, the play and pause icons shown.
//
// Usage: tarnwell_preview_screenshot OUTPUT.png
// Exit status 0 when the picture was written.
#include "gif_writer.h"
#include "temp_folder.h"

#include "ui/image_list_model.h"
#include "ui/image_list_part.h"
#include "ui/main_form.h"
#include "main_form_access.h"
#include "ui/toolkit/look.h"
#include "window_controls.h"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace ts = tarnwell::test_support;

// Frames of a ball bouncing across a sky-to-grass gradient, 256 colours:
// 0..191 the gradient, 192..255 the ball's shades.
ts::GifImage BouncingBall(int width, int height, int frames) {
  ts::GifImage gif;
  gif.ScreenWidth = width;
  gif.ScreenHeight = height;
  gif.LoopCount = 0;
  for (int i = 0; i < 192; ++i) {
    const double t = i / 191.0;
    gif.GlobalPalette.push_back({static_cast<std::uint8_t>(120 - 60 * t), static_cast<std::uint8_t>(170 + 40 * t),
                                 static_cast<std::uint8_t>(235 - 175 * t)});
  }
  for (int i = 0; i < 64; ++i) {
    gif.GlobalPalette.push_back(
        {static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(140 - i), static_cast<std::uint8_t>(40)});
  }
  const double radius = height / 6.0;
  for (int f = 0; f < frames; ++f) {
    ts::GifFrame frame;
    frame.Width = width;
    frame.Height = height;
    frame.DelayCentiseconds = 12;
    const double cx = radius + (width - 2 * radius) * f / (frames - 1);
    const double cy = height - radius - (height - 2 * radius) * std::abs(std::sin(3.14159 * f / (frames - 1)));
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const double d = std::hypot(x - cx, y - cy);
        frame.Indices.push_back(d <= radius ? static_cast<std::uint8_t>(192 + std::min(63.0, d / radius * 63))
                                            : static_cast<std::uint8_t>(y * 191 / (height - 1)));
      }
    }
    gif.Frames.push_back(frame);
  }
  return gif;
}

ts::GifImage Pattern(int width, int height, int colors, unsigned seed) {
  ts::GifImage gif;
  gif.ScreenWidth = width;
  gif.ScreenHeight = height;
  gif.GlobalPalette = ts::DistinctPalette(colors, seed);
  ts::GifFrame frame;
  frame.Width = width;
  frame.Height = height;
  frame.Indices = ts::PatternIndices(width, height, colors, seed);
  gif.Frames.push_back(frame);
  return gif;
}

}  // namespace

int main(int argc, char* argv[]) {
  const ts::TTempFolder configHome;  // the user's own settings stay untouched
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(configHome.Path().string()));
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: tarnwell_preview_screenshot OUTPUT.png\n");
    return 2;
  }
  tarnwell::ui::ApplyLook(app);
  const ts::TTempFolder folder;
  tarnwell::ui::TMainForm window;
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) {
    std::fprintf(stderr, "tarnwell_preview_screenshot: the window was not shown\n");
    return 1;
  }

  struct TRow {
    const char* Name;
    ts::GifImage Gif;
  };
  const TRow rows[] = {{"holiday-beach.gif", Pattern(640, 480, 256, 11)},
                       {"bouncing-ball.gif", BouncingBall(240, 160, 9)},
                       {"company-logo.gif", Pattern(120, 60, 16, 4)},
                       {"spinner.gif", Pattern(32, 32, 4, 9)},
                       {"panorama.gif", Pattern(1000, 500, 256, 2)},
                       {"diagram.gif", Pattern(400, 300, 2, 5)}};
  std::vector<tarnwell::ui::TImageRow> listed;
  for (const TRow& row : rows) {
    const std::string path = folder.File(row.Name);
    ts::WriteGif(path, row.Gif);
    listed.push_back({{path, static_cast<int>(row.Gif.Frames.size()), static_cast<unsigned>(row.Gif.ScreenWidth),
                       static_cast<unsigned>(row.Gif.ScreenHeight),
                       static_cast<std::int64_t>(std::filesystem::file_size(path))},
                      true});
  }
  listed[3].Ticked = false;
  tarnwell::ui::Inside(window).ImageList().Model().Append(std::move(listed));
  tarnwell::ui::Inside(window).ImageList().HighlightRow(1);

  // Catch the ball in the middle of its flight.
  const bool midway = QTest::qWaitFor([&] { return tarnwell::test_support::TWindowControls(window).ImageAnimatedGIF()->ShownFrame() == 4; }, 10000);
  const bool written = midway && window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG");
  if (!written) {
    std::fprintf(stderr, "tarnwell_preview_screenshot: could not write %s\n", argv[1]);
  }
  return written ? 0 : 1;
}
