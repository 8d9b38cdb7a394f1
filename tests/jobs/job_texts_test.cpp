/*
 * Tests the texts shown to the user: file sizes, progress percents, the producer and creator
 * written into documents, and the sentence given for a frame that failed. Both number texts round
 * halves to even, and PercentOf does so whatever floating-point rounding mode is set.
 */
#include "jobs/job_texts.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <new>

#include "imaging/errors.h"
#include "pdf/errors.h"

namespace tarnwell::jobs {
namespace {

struct SizeCase {
  std::int64_t Bytes;
  const char* Text;
};

class FileSizeTextTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FileSizeTextTest, RoundsHalfToEvenInItsUnit) {
  EXPECT_EQ(FileSizeText(GetParam().Bytes), GetParam().Text);
}

// Counts below 1024 have no unit. 1536 is 1.5 KB and rounds to 2, and 2560 is 2.5 KB and also
// rounds to 2. 1048575 stays in KB as 1024 KB, since MB start at exactly 1048576, and no larger
// unit follows MB.
INSTANTIATE_TEST_SUITE_P(
    Units, FileSizeTextTest,
    ::testing::Values(SizeCase{0, "0"}, SizeCase{500, "500"}, SizeCase{1023, "1023"},
                      SizeCase{1024, "1 KB"}, SizeCase{1536, "2 KB"}, SizeCase{2560, "2 KB"},
                      SizeCase{1048575, "1024 KB"}, SizeCase{1048576, "1 MB"},
                      SizeCase{1572864, "2 MB"}, SizeCase{2621440, "2 MB"},
                      // Beyond a 32-bit count: still the right number of MB.
                      SizeCase{5368709120LL, "5120 MB"}));

struct PercentCase {
  int Done;
  int Total;
  int Percent;
};

class PercentOfTest : public ::testing::TestWithParam<PercentCase> {};

TEST_P(PercentOfTest, RoundsHalfToEven) {
  EXPECT_EQ(PercentOf(GetParam().Done, GetParam().Total), GetParam().Percent);
}

// 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38, and 5 of 8 is 62.5 and gives 62. A
// total of 0 gives 0.
INSTANTIATE_TEST_SUITE_P(Rows, PercentOfTest,
                         ::testing::Values(PercentCase{1, 3, 33}, PercentCase{2, 3, 67},
                                           PercentCase{3, 3, 100}, PercentCase{1, 8, 12},
                                           PercentCase{3, 8, 38}, PercentCase{5, 8, 62},
                                           PercentCase{1, 4, 25}, PercentCase{0, 0, 0}));

TEST(PercentOfTest, IgnoresTheRoundingModeItFinds) {
  // The saved mode is put back at the end so that later tests run under it. The check in between
  // shows PercentOf leaves the upward mode in place rather than resetting it.
  const int saved = std::fegetround();
  std::fesetround(FE_UPWARD);
  EXPECT_EQ(PercentOf(1, 8), 12);
  EXPECT_EQ(std::fegetround(), FE_UPWARD);
  std::fesetround(saved);
}

// TARNWELL_TEST_MAKER_WEB_HOST is the build setting itself, handed over by CMake, so
// the texts are checked against what the build asked for, not against the code's
// own constant.
TEST(DocumentTextsTest, ProducerAndCreatorComeFromTheBuild) {
  EXPECT_EQ(MakerWebAddress(), "http://" TARNWELL_TEST_MAKER_WEB_HOST);
  EXPECT_EQ(ProducerText(), "Velmora PDF Engine - http://" TARNWELL_TEST_MAKER_WEB_HOST);
  EXPECT_EQ(CreatorText(), "Tarnwell");
}

// An exception_ptr cannot be printed, so Name labels the case both in output and in the test's
// name.
struct FrameErrorCase {
  const char* Name;
  std::exception_ptr Error;
  const char* Text;
};

// GoogleTest calls this to print a parameter, so failures show the case's name only.
void PrintTo(const FrameErrorCase& error, std::ostream* out) { *out << error.Name; }

class FrameErrorTextTest : public ::testing::TestWithParam<FrameErrorCase> {};

// What reaches the user is a sentence about the frame and the file, never an
// operation or class name alone.
TEST_P(FrameErrorTextTest, NamesTheFrameAndTheFile) {
  EXPECT_EQ(FrameErrorText(GetParam().Error, 3, "/p/a.gif"), GetParam().Text);
}

// An image source's own message passes through unchanged. Running out of memory, whether as
// std::bad_alloc or as a memory stream that cannot grow, gets one sentence. Any other engine error
// adds its message in brackets, and a thrown value that is not an exception gets the sentence with
// no details.
INSTANTIATE_TEST_SUITE_P(
    Errors, FrameErrorTextTest,
    ::testing::Values(
        FrameErrorCase{"ImageSourceSentence",
                       std::make_exception_ptr(imaging::EImageError("Cannot decode frame 3 of /p/a.gif")),
                       "Cannot decode frame 3 of /p/a.gif"},
        FrameErrorCase{"OutOfMemory", std::make_exception_ptr(std::bad_alloc()),
                       "Not enough memory for frame 3 of /p/a.gif"},
        FrameErrorCase{"MemoryStreamCannotGrow",
                       std::make_exception_ptr(pdf::EStreamError("THeapMemoryStream")),
                       "Not enough memory for frame 3 of /p/a.gif"},
        FrameErrorCase{"EngineError",
                       std::make_exception_ptr(pdf::EPdfInvalidValue("DrawXObject: unknown VoxImg9")),
                       "Cannot convert frame 3 of /p/a.gif (DrawXObject: unknown VoxImg9)"},
        FrameErrorCase{"NotAnException", std::make_exception_ptr(42),
                       "Cannot convert frame 3 of /p/a.gif"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace tarnwell::jobs
