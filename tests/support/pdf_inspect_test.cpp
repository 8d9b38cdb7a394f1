// The reading helpers read what is really there: programs get their arguments
// untouched, objects are found past stream data, and an image that does not hold
// its samples is refused rather than read short.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "pdf_inspect.h"
#include "pdf_probe.h"
#include "temp_folder.h"

namespace tarnwell::test_support {
namespace {

void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  ASSERT_TRUE(out.good()) << path;
}

TEST(RunCommand, PassesQuotedWordsWithoutAShell) {
  const TTempFolder folder;
  const std::string name = folder.File("a b $HOME `x`.txt");
  WriteText(name, "content");
  std::string output;
  EXPECT_EQ(RunCommand("cat '" + name + "'", &output), 0) << output;
  EXPECT_EQ(output, "content");
  EXPECT_THROW(RunCommand("cat 'unclosed"), std::runtime_error);
}

TEST(ToolAvailable, FindsOnlyProgramsOnPath) {
  EXPECT_TRUE(ToolAvailable("sh"));
  EXPECT_FALSE(ToolAvailable("tarnwell-no-such-tool"));
  EXPECT_FALSE(ToolAvailable("command"));  // a shell builtin is no program
}

TEST(ObjectNumbers, SkipsHeadersInsideStreamData) {
  const std::string pdf =
      "%PDF-1.3\n1 0 obj\n<< /Length 9 >>\nstream\n\n2 0 obj\n\nendstream\nendobj\n3 0 obj\n42\nendobj\n";
  EXPECT_EQ(ObjectNumbers(pdf), (std::vector<int>{1, 3}));
  EXPECT_THROW(ObjectNumbers("1 0 obj\n1\nendobj\n1 0 obj\n2\nendobj\n"), std::runtime_error);
}

struct ImageCase {
  const char* Name;
  const char* Samples;  // stored uncompressed; a 2 x 1 image needs 6 bytes
  bool Readable;
};
void PrintTo(const ImageCase& c, std::ostream* out) { *out << c.Name; }

class ImageObjectsSize : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageObjectsSize, ReadsOnlyAnImageHoldingItsSamples) {
  const std::string samples = GetParam().Samples;
  const TTempFolder folder;
  const std::string path = folder.File("image.pdf");
  WriteText(path, "%PDF-1.3\n1 0 obj\n<< /Type /XObject /Subtype /Image /Width 2 /Height 1 "
                  "/ColorSpace /DeviceRGB /BitsPerComponent 8 /Length " +
                      std::to_string(samples.size()) + " >>\nstream\n" + samples + "\nendstream\nendobj\n");
  if (GetParam().Readable) {
    const RgbImage want{2, 1, std::vector<std::uint8_t>(samples.begin(), samples.end())};
    EXPECT_EQ(ImageObjects(path), std::vector<RgbImage>{want});
  } else {
    EXPECT_THROW(ImageObjects(path), std::runtime_error);
  }
}

INSTANTIATE_TEST_SUITE_P(Lengths, ImageObjectsSize,
                         ::testing::Values(ImageCase{"Exact", "abcdef", true},
                                           ImageCase{"Short", "abcde", false},
                                           ImageCase{"Long", "abcdefg", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Indices of 2 bits, high bits first, each row padded to a byte: 3 x 2 pixels read
// as 0 1 2 / 2 1 0 through a table of three colours, written in hexadecimal or as a
// literal string of bytes with its escapes; a table of another size is refused.
TEST(ImageObjects, ReadsIndexedSamplesThroughTheirColourTable) {
  const std::pair<const char*, bool> tables[] = {
      {"<0A0B0C 141516 1E1F20 >", true},
      {"(\\n\\013\\f\\024\\025\\026\\036\\037 )", true},
      {"(\\n\\013\\f\\024\\025\\026\\036\\037)", false},
      {"<0A0B0C 141516 >", false},
  };
  for (const auto& [table, readable] : tables) {
    SCOPED_TRACE(table);
    const TTempFolder folder;
    const std::string path = folder.File("indexed.pdf");
    WriteText(path, std::string("%PDF-1.3\n1 0 obj\n<< /Type /XObject /Subtype /Image /Width 3 /Height 2 "
                                "/ColorSpace [/Indexed /DeviceRGB 2 ") +
                        table + "] /BitsPerComponent 2 /Length 2 >>\nstream\n\x18\x93\nendstream\nendobj\n");
    const RgbImage want{3, 2, {10, 11, 12, 20, 21, 22, 30, 31, 32, 30, 31, 32, 20, 21, 22, 10, 11, 12}};
    if (readable) {
      EXPECT_EQ(ImageObjects(path), std::vector<RgbImage>{want});
    } else {
      EXPECT_THROW(ImageObjects(path), std::runtime_error);
    }
  }
}

}  // namespace
}  // namespace tarnwell::test_support
