// ScaleColor: each channel times a percentage, rounded half to even.
#include "ui/colorize.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row of the table below: the colour passed in, the percentage it is scaled by, and the colour
// that must come back.
struct TScaleCase {
  const char* Name;
  QColor In;
  int Percent;
  QColor Out;
};

// Makes gtest name a failing case by its Name in the report.
void PrintTo(const TScaleCase& c, std::ostream* os) { *os << c.Name; }

class ScaleColorTest : public ::testing::TestWithParam<TScaleCase> {};

TEST_P(ScaleColorTest, ScalesEachChannel) {
  const TScaleCase& c = GetParam();
  // Percent is held as an int and narrowed to the uint8_t that ScaleColor takes; every percentage
  // in the table, up to 150, fits that range. A failure also prints the colour that came back, by
  // its name.
  EXPECT_EQ(tarnwell::ui::ScaleColor(c.In, static_cast<std::uint8_t>(c.Percent)), c.Out)
      << tarnwell::ui::ScaleColor(c.In, static_cast<std::uint8_t>(c.Percent)).name().toStdString();
}

// ChannelsApart: 9.6 rounds to 10, 122.88 to 123, and 192 is exact. AboveHundredStopsAt255: 200 *
// 1.5 = 300 stops at 255, while 150 and 30 are exact.
INSTANTIATE_TEST_SUITE_P(
    Colorize, ScaleColorTest,
    ::testing::Values(
        // The list's tint: 255 * 0.96 = 244.8.
        TScaleCase{"WhiteAt96", QColor(255, 255, 255), 96, QColor(245, 245, 245)},
        TScaleCase{"ChannelsApart", QColor(10, 128, 200), 96, QColor(10, 123, 192)},
        // Exact halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, 3.5 -> 4.
        TScaleCase{"HalvesToEven", QColor(25, 75, 125), 2, QColor(0, 2, 2)},
        TScaleCase{"HalfUpToEven", QColor(175, 0, 0), 2, QColor(4, 0, 0)},
        TScaleCase{"Zero", QColor(40, 50, 60), 0, QColor(0, 0, 0)},
        TScaleCase{"Hundred", QColor(40, 50, 60), 100, QColor(40, 50, 60)},
        TScaleCase{"AboveHundredStopsAt255", QColor(200, 100, 20), 150, QColor(255, 150, 30)},
        TScaleCase{"AlphaKept", QColor(100, 100, 100, 128), 50, QColor(50, 50, 50, 128)},
        TScaleCase{"NamedColourTakenAsRgb", QColor(Qt::white), 96, QColor(245, 245, 245)}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
