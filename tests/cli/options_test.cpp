#include "options.h"

#include <gtest/gtest.h>

namespace tarnwell::cli {
namespace {

TEST(ParseOptionsTest, TakesValuesFlagsAndInputsInAnyOrder) {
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

TEST(ParseOptionsTest, HelpAndVersionNeedNothingElse) {
  EXPECT_TRUE(ParseOptions({"--help"}).Help);
  EXPECT_TRUE(ParseOptions({"--version"}).Version);
}

}  // namespace
}  // namespace tarnwell::cli
