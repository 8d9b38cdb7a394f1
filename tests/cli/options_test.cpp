#include "options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarnwell::cli {
namespace {

TEST(ParseOptionsTest, TakesValuesFlagsAndInputsInAnyOrder) {
  const TOptions options =
      ParseOptions({"a.gif", "--output", "out.pdf", "--title=", "--author", "Ann", "--thumbnails",
                    "folder", "--quiet", "--palette", "--", "--force"});
  EXPECT_EQ(options.Output, "out.pdf");
  EXPECT_EQ(options.Title, "");
  EXPECT_EQ(options.Author, "Ann");
  EXPECT_TRUE(options.Thumbnails);
  EXPECT_TRUE(options.Quiet);
  EXPECT_TRUE(options.Palette);
  EXPECT_FALSE(options.AsShown);
  EXPECT_FALSE(options.Force) << "after --, it is an input";
  EXPECT_EQ(options.Inputs, (std::vector<std::string>{"a.gif", "folder", "--force"}));
}

class ParseOptionsErrors : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(ParseOptionsErrors, AreUsageErrors) {
  EXPECT_THROW(ParseOptions(GetParam()), EUsageError);
}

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

TEST(ParseOptionsTest, ShortOutputTakesTheNextArgumentOrTheRest) {
  EXPECT_EQ(ParseOptions({"-o", "o.pdf", "a.gif"}).Output, "o.pdf");
  EXPECT_EQ(ParseOptions({"a.gif", "-oo.pdf"}).Output, "o.pdf");
  EXPECT_EQ(ParseOptions({"-o", "-", "a.gif"}).Output, "-");
  EXPECT_TRUE(ParseOptions({"-h"}).Help);
}

TEST(ParseOptionsTest, FrameChoicesDatesAndTheCheck) {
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
  EXPECT_EQ(ParseOptions({"-o", "o.pdf", "--first", "a.gif"}).Frames.Frames,
            (std::vector<jobs::TFrameRange>{{1, 1}}));
  const TOptions plain = ParseOptions({"-o", "o.pdf", "a.gif"});
  EXPECT_TRUE(plain.Frames.SelectsEveryFrame());
  EXPECT_FALSE(plain.Frames.SkipRepeats || plain.Frames.Slideshow || plain.NoDate || plain.Verify);
}

// A value that cannot be used is named, with what is wrong with it.
TEST(ParseOptionsTest, UnusableValuesAreNamed) {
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
      ADD_FAILURE() << message;
    } catch (const EUsageError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0U) << e.what();
    }
  }
  EXPECT_THROW(ParseOptions({"--each=", "a.gif"}), EUsageError);
  EXPECT_THROW(ParseOptions({"--verify", "a.gif"}), EUsageError);
}

TEST(DatePolicyTest, SourceDateEpochFixesTheDatesOrIsNamed) {
  TOptions options;
  EXPECT_FALSE(DatePolicyFor(options, nullptr).Reproducible());
  EXPECT_EQ(DatePolicyFor(options, "1700000000").FixedEpoch, 1700000000);
  options.NoDate = true;
  EXPECT_TRUE(DatePolicyFor(options, nullptr).Omit);
  for (const char* bad : {"1.5", "", "tomorrow"}) {
    try {
      DatePolicyFor(options, bad);
      ADD_FAILURE() << bad;
    } catch (const EUsageError& e) {
      EXPECT_EQ(std::string(e.what()), "invalid SOURCE_DATE_EPOCH: \"" + std::string(bad) +
                                           "\" is not a whole number of seconds");
    }
  }
}

TEST(ParseOptionsTest, HelpAndVersionNeedNothingElse) {
  EXPECT_TRUE(ParseOptions({"--help"}).Help);
  EXPECT_TRUE(ParseOptions({"--version"}).Version);
}

}  // namespace
}  // namespace tarnwell::cli
