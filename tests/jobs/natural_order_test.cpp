#include "jobs/natural_order.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tarnwell::jobs {
namespace {

struct OrderedPair {
  std::string First;
  std::string Second;
};

void PrintTo(const OrderedPair& pair, std::ostream* out) {
  *out << '"' << pair.First << "\" < \"" << pair.Second << '"';
}

// Pairs in their order. Most of them sort the other way by plain bytes.
const std::vector<OrderedPair> kOrderedPairs = {
    // Numbers by their value, at any length.
    {"img2", "img10"},
    {"img9.gif", "img10.gif"},
    {"a1b2", "a1b10"},
    {"img9", "img010"},
    {"img009", "img10"},
    {"f" + std::string(30, '9'), "f1" + std::string(30, '0')},
    {"f18446744073709551616", "f18446744073709551617"},
    // Alike numbers leave the order to what follows them, not to their zeros.
    {"img7", "img07a"},
    // A number stands where a digit would among other characters.
    {"img.gif", "img1.gif"},
    {"a-1", "a1"},
    {"1a", "a"},
    {"a9", "a:"},
    {"img", "img1"},
    // ASCII letters without case, as lower case.
    {"img2", "IMG10"},
    {"apple", "Banana"},
    {"x_1", "xA"},
    // Folder by folder: the separator before every other character.
    {"a/b", "a-b"},
    {"a/z", "a b"},
    {"a/z", "a.b"},
    {"a/z", std::string("a\x01", 2)},
    {"x/img2/z", "x/img10/a"},
    // Beyond ASCII: by byte value (code point order for UTF-8), case kept.
    {"a~", "a\xC3\xA9"},
    {"\xC3\x84" "2", "\xC3\xA4" "1"},
    // Names alike in natural order: by their bytes.
    {"img007", "img7"},
    {"IMG1", "img1"},
    {"A.gif", "a.gif"},
};

class NaturalLessPairTest : public ::testing::TestWithParam<OrderedPair> {};

TEST_P(NaturalLessPairTest, OrdersThePairOneWayOnly) {
  EXPECT_TRUE(NaturalLess(GetParam().First, GetParam().Second));
  EXPECT_FALSE(NaturalLess(GetParam().Second, GetParam().First));
}

INSTANTIATE_TEST_SUITE_P(Names, NaturalLessPairTest, ::testing::ValuesIn(kOrderedPairs));

// std::sort and sorted containers rely on a strict order; a tie-break that left two
// names equal, or a rule that broke transitivity, would make sorting depend on the
// input's order. Checked over every name of the table above.
TEST(NaturalLessTest, IsAStrictTotalOrder) {
  std::vector<std::string> names = {"", "0", "00", "/", "a", "A", "a0", "a00", "a/"};
  for (const OrderedPair& pair : kOrderedPairs) {
    names.push_back(pair.First);
    names.push_back(pair.Second);
  }
  for (const std::string& a : names) {
    for (const std::string& b : names) {
      if (a == b) {
        EXPECT_FALSE(NaturalLess(a, b)) << a;
        continue;
      }
      EXPECT_NE(NaturalLess(a, b), NaturalLess(b, a)) << '"' << a << "\" vs \"" << b << '"';
      if (!NaturalLess(a, b)) {
        continue;
      }
      for (const std::string& c : names) {
        if (NaturalLess(b, c)) {
          EXPECT_TRUE(NaturalLess(a, c)) << a << " < " << b << " < " << c;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tarnwell::jobs
