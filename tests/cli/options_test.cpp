/*
 * Tests ParseOptions, which turns a list of command-line words into a TOptions, and DatePolicyFor,
 * which combines those options with a SOURCE_DATE_EPOCH text into a date policy. Successful parses
 * are checked field by field. Refusals are caught as EUsageError, and what() is compared either as
 * a prefix or as the whole message. Most error cases are appended to the base line "-o o.pdf
 * a.gif", which parses on its own, so the added words are the only fault.
 */
#include "options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwell::cli {
namespace {

TEST(ParseOptionsTest, TakesValuesFlagsAndInputsInAnyOrder) {
  // Options, flags and inputs are interleaved. "--title=" gives an empty value rather than taking
  // the next word. The "--" marker ends option parsing, so "--force" after it is kept as an input,
  // in order.
  const TOptions options =
      ParseOptions({"a.gif", "--output", "out.pdf", "--title=", "--author", "Ann", "--thumbnails",
                    "folder", "--quiet", "--palette", "--pdfa", "--", "--force"});
  EXPECT_EQ(options.Output, "out.pdf");
  EXPECT_EQ(options.Title, "");
  EXPECT_EQ(options.Author, "Ann");
  EXPECT_TRUE(options.Thumbnails);
  EXPECT_TRUE(options.Quiet);
  EXPECT_TRUE(options.Palette);
  EXPECT_TRUE(options.PdfA);
  EXPECT_FALSE(options.AsShown);
  EXPECT_FALSE(options.Force) << "after --, it is an input";
  EXPECT_EQ(options.Inputs, (std::vector<std::string>{"a.gif", "folder", "--force"}));
}

// Each parameter is a complete argument line that must be refused.
class ParseOptionsErrors : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(ParseOptionsErrors, AreUsageErrors) {
  EXPECT_THROW(ParseOptions(GetParam()), EUsageError);
}

// The lines cover: nothing at all, an input with no -o or --each, an output with no input, a
// value-taking option at the end, an empty --output value, an unknown long option, a value on a
// flag, a trailing -o, and an unknown short option.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseOptionsErrors,
    ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"a.gif"},
                      std::vector<std::string>{"--output", "o.pdf"},
                      std::vector<std::string>{"--output"},
                      std::vector<std::string>{"--output=", "a.gif"},
                      std::vector<std::string>{"--output", "o.pdf", "--colour", "a.gif"},
                      std::vector<std::string>{"--output", "o.pdf", "--force=yes", "a.gif"},
                      std::vector<std::string>{"a.gif", "-o"},
                      std::vector<std::string>{"-o", "o.pdf", "-f", "a.gif"}));

// -o takes the next word even when that word is "-". It also takes the rest of its own word, so
// "-oo.pdf" yields "o.pdf". -h alone needs no output or input.
TEST(ParseOptionsTest, ShortOutputTakesTheNextArgumentOrTheRest) {
  EXPECT_EQ(ParseOptions({"-o", "o.pdf", "a.gif"}).Output, "o.pdf");
  EXPECT_EQ(ParseOptions({"a.gif", "-oo.pdf"}).Output, "o.pdf");
  EXPECT_EQ(ParseOptions({"-o", "-", "a.gif"}).Output, "-");
  EXPECT_TRUE(ParseOptions({"-h"}).Help);
}

TEST(ParseOptionsTest, FrameChoicesDatesAndTheCheck) {
  // --each replaces -o, so Output stays empty. The frame list "1,4-6,10-" becomes the ranges
  // {1,1}, {4,6} and {10, open}. A single number is a one-frame range, and a trailing dash leaves
  // the end unset.
  const TOptions options = ParseOptions({"--each", "pdfs", "--frames", "1,4-6,10-", "--every=3", "--skip-repeats",
                                         "--slideshow", "--no-date", "--verify", "a.gif"});
  EXPECT_EQ(options.Each, "pdfs");
  EXPECT_EQ(options.Output, "");
  EXPECT_EQ(options.Frames.Frames,
            (std::vector<jobs::TFrameRange>{{1, 1}, {4, 6}, {10, std::nullopt}}));
  EXPECT_EQ(options.Frames.Every, 3);
  EXPECT_TRUE(options.Frames.SkipRepeats);
  EXPECT_TRUE(options.Frames.Slideshow);
  EXPECT_TRUE(options.NoDate);
  EXPECT_TRUE(options.Verify);
  // --first gives the same selection as --frames 1.
  EXPECT_EQ(ParseOptions({"-o", "o.pdf", "--first", "a.gif"}).Frames.Frames,
            (std::vector<jobs::TFrameRange>{{1, 1}}));
  const TOptions plain = ParseOptions({"-o", "o.pdf", "a.gif"});
  // With no frame option, the selection keeps every frame and all four switches stay off.
  EXPECT_TRUE(plain.Frames.SelectsEveryFrame());
  EXPECT_FALSE(plain.Frames.SkipRepeats || plain.Frames.Slideshow || plain.NoDate || plain.Verify);
}

// A value that cannot be used is named, with what is wrong with it.
TEST(ParseOptionsTest, UnusableValuesAreNamed) {
  // Each pair holds the extra words and the expected start of the message. Because only a prefix
  // is compared, text added after it does not fail the test.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--frames", "3-1"}, "invalid --frames value \"3-1\": the range 3-1 runs backwards"},
      {{"--frames", "0"}, "invalid --frames value \"0\": frame 0: frames are counted from 1"},
      {{"--frames=a"}, "invalid --frames value \"a\": \"a\" is not a frame number or range"},
      {{"--every", "0"}, "invalid --every value \"0\": the step 0 is below 1"},
      {{"--every", "-2"}, "invalid --every value \"-2\": not a whole number"},
      {{"--every", "x"}, "invalid --every value \"x\": not a whole number"},
      {{"--every", "99999999999"}, "invalid --every value \"99999999999\": the step 99999999999 is too large"},
      {{"--frames", "2", "--first"}, "--first is short for --frames 1: give one of them"},
      {{"--each", "pdfs"}, "--each \"pdfs\" and --output \"o.pdf\" cannot be combined"},
      {{"--first=yes"}, "option --first takes no value"},
      {{"--every"}, "option --every needs a value"},
  };
  for (const auto& [arguments, message] : cases) {
    std::vector<std::string> line = {"-o", "o.pdf", "a.gif"};
    line.insert(line.end(), arguments.begin(), arguments.end());
    try {
      ParseOptions(line);
      // This line is reached only when ParseOptions accepted the line.
      ADD_FAILURE() << message;
    } catch (const EUsageError& e) {
      // rfind with start 0 returns 0 only when what() begins with the message.
      EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0U) << e.what();
    }
  }
  // These two lines are not built on the base line: an empty --each value, and a line with neither
  // -o nor --each.
  EXPECT_THROW(ParseOptions({"--each=", "a.gif"}), EUsageError);
  EXPECT_THROW(ParseOptions({"--verify", "a.gif"}), EUsageError);
}

TEST(DatePolicyTest, SourceDateEpochFixesTheDatesOrIsNamed) {
  TOptions options;
  // A null environment value gives a policy that is not reproducible. A whole number sets
  // FixedEpoch.
  EXPECT_FALSE(DatePolicyFor(options, nullptr).Reproducible());
  EXPECT_EQ(DatePolicyFor(options, "1700000000").FixedEpoch, 1700000000);
  options.NoDate = true;
  EXPECT_TRUE(DatePolicyFor(options, nullptr).Omit);
  // NoDate is already set here, so the environment text is still validated even when dates are
  // omitted.
  for (const char* bad : {"1.5", "", "tomorrow"}) {
    try {
      DatePolicyFor(options, bad);
      ADD_FAILURE() << bad;
    } catch (const EUsageError& e) {
      // Here the whole message is compared, not just a prefix.
      EXPECT_EQ(std::string(e.what()), "invalid SOURCE_DATE_EPOCH: \"" + std::string(bad) +
                                           "\" is not a whole number of seconds");
    }
  }
}

// --help and --version parse without -o or inputs.
TEST(ParseOptionsTest, HelpAndVersionNeedNothingElse) {
  EXPECT_TRUE(ParseOptions({"--help"}).Help);
  EXPECT_TRUE(ParseOptions({"--version"}).Version);
}

}  // namespace
}  // namespace tarnwell::cli

namespace tarnwell::cli {
namespace {

TEST(LayoutOptions, ReadEveryValueIntoTheLayout) {
  // 210 mm is 210 / 25.4 × 72 ≈ 595.28 pt, and 0.5 in is 36 pt. "4X3" with a capital X is accepted
  // as 4 columns and 3 rows.
  const TOptions options = ParseOptions({"-o", "o.pdf", "--page-size", "210x297mm", "--orientation=landscape",
                                         "--margin", "0.5in", "--fit", "shrink", "--dpi", "300", "--grid=4X3",
                                         "--captions", "a.gif"});
  ASSERT_TRUE(options.Layout.Paper.has_value());
  EXPECT_NEAR(options.Layout.Paper->Width, 595.28, 0.01);
  EXPECT_EQ(options.Layout.Orientation, jobs::TOrientation::Landscape);
  EXPECT_EQ(options.Layout.Margin, 36);
  EXPECT_EQ(options.Layout.Fit, jobs::TFit::Shrink);
  EXPECT_EQ(options.Layout.Dpi, 300);
  EXPECT_EQ(options.Layout.Columns, 4);
  EXPECT_EQ(options.Layout.Rows, 3);
  EXPECT_TRUE(options.Layout.Captions);
  // Without --page-size, the layout uses each frame's own size.
  EXPECT_TRUE(ParseOptions({"-o", "o.pdf", "a.gif"}).Layout.IsFrameSize());
  // Paper names match in any letter case, and the stored name is "Letter".
  EXPECT_EQ(ParseOptions({"-o", "o.pdf", "--page-size", "LETTER", "a.gif"}).Layout.Paper->Name, "Letter");
}

// Pairs the words added to the base line with the exact message expected.
struct TRefusal {
  std::vector<std::string> Arguments;
  const char* Message;
};

class LayoutRefusals : public ::testing::TestWithParam<TRefusal> {};

TEST_P(LayoutRefusals, NameTheValueAndTheAcceptedForms) {
  std::vector<std::string> arguments = {"-o", "o.pdf", "a.gif"};
  arguments.insert(arguments.end(), GetParam().Arguments.begin(), GetParam().Arguments.end());
  try {
    ParseOptions(arguments);
    ADD_FAILURE() << "accepted";
  } catch (const EUsageError& e) {
    // Unlike the prefix check above, these messages must match in full.
    EXPECT_EQ(std::string(e.what()), GetParam().Message);
  }
}

// "1x2" has no unit, so it is read as points and falls below 3 pt. In the margin case, 150 mm ≈
// 425.2 pt, and two margins (850.4 pt) exceed A4's 595.28 pt width. "fill" is given with
// --page-size so that the fit value itself is judged, while "--fit none" alone is refused for
// lacking a page size.
INSTANTIATE_TEST_SUITE_P(
    Table, LayoutRefusals,
    ::testing::Values(
        TRefusal{{"--page-size", "A6"},
                 "option --page-size \"A6\": not a paper size; use A3, A4, A5, B5, Letter, Legal or Tabloid (any "
                 "letter case), or WxH with a unit of mm, cm, in or pt (pt if none), e.g. 210x297mm"},
        TRefusal{{"--page-size", "1x2"},
                 "option --page-size \"1x2\": a paper of 1 x 2 pt has a side outside 3 to 14400 pt (200 in); use "
                 "A3, A4, A5, B5, Letter, Legal or Tabloid (any letter case), or WxH with a unit of mm, cm, in or "
                 "pt (pt if none), e.g. 210x297mm"},
        TRefusal{{"--grid", "0x3"},
                 "option --grid \"0x3\": a grid of 0 x 3 frames has a side outside 1 to 100; use CxR, columns and "
                 "rows from 1 to 100, e.g. 3x4"},
        TRefusal{{"--grid", "3"}, "option --grid \"3\": not a grid; use CxR, columns and rows from 1 to 100, e.g. 3x4"},
        TRefusal{{"--dpi", "0"},
                 "option --dpi \"0\": the resolution 0 dpi is outside 1 to 10000; use a number from 1 to 10000, e.g. "
                 "300"},
        TRefusal{{"--dpi=10001"},
                 "option --dpi \"10001\": the resolution 10001 dpi is outside 1 to 10000; use a number from 1 to "
                 "10000, e.g. 300"},
        TRefusal{{"--margin", "1yd"},
                 "option --margin \"1yd\": not a length; use a number with a unit of mm, cm, in or pt (pt if none), "
                 "e.g. 10mm"},
        TRefusal{{"--fit", "fill", "--page-size", "A4"}, "option --fit \"fill\": not a way to fit; use into, shrink or none"},
        TRefusal{{"--orientation", "up"}, "option --orientation \"up\": not an orientation; use portrait, landscape or auto"},
        TRefusal{{"--page-size", "A4", "--margin", "150mm"},
                 "options --page-size A4 --margin 150mm: a margin of 425.2 pt leaves no room for frames on A4; use a "
                 "smaller margin or grid, or a larger paper"},
        TRefusal{{"--fit", "none"},
                 "options --orientation and --fit need --page-size (without it each page is its content's size)"},
        TRefusal{{"--captions"}, "option --captions needs --page-size or --grid"},
        TRefusal{{"--captions=yes", "--grid", "2x2"}, "option --captions takes no value"},
        TRefusal{{"--grid"}, "option --grid needs a value"}));

}  // namespace
}  // namespace tarnwell::cli
