// Reading files back with TPdfFileReader: the engine's own files, page by page and
// pixel by pixel, files laid out as other writers lay them out, and damaged files,
// which it must refuse with a reason rather than read wrongly.
#include "pdf/file_reader.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "pdf_inspect.h"
#include "test_documents.h"

namespace tarnwell::pdf {
namespace {

std::unique_ptr<TPdfFileReader> ReaderOf(const std::string& pdf) {
  return std::make_unique<TPdfFileReader>(std::make_unique<TMemorySource>(pdf));
}

// Every row of image `number`, as TRows gives them, one after the other.
std::string AllRows(TPdfFileReader& reader, std::int64_t number) {
  const TReadImage image = reader.Image(number);
  TPdfFileReader::TRows rows(reader, image);
  std::string bytes;
  for (int y = 0; y < image.Height; ++y) {
    const std::vector<std::uint8_t>& row = rows.Next();
    bytes.append(row.begin(), row.end());
  }
  rows.CheckEnd();
  return bytes;
}

// The colours of a bitmap as red, green and blue bytes, rows from the top.
std::string Colours(const TBitmap& bitmap) {
  std::string bytes;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TPaletteEntry c = bitmap.PixelColor(x, y);
      bytes += {static_cast<char>(c.Red), static_cast<char>(c.Green), static_cast<char>(c.Blue)};
    }
  }
  return bytes;
}

// A document of the engine's: RGB pages deflated and too small to deflate, an
// indexed page (its colour table a literal string) with a mask, pages in order.
TEST(FileReader, ReadsTheEnginesPagesAndImagesPixelForPixel) {
  const TBitmap noisy = test::NoisyBitmap(64, 48, TPixelFormat::pfDevice, 3);
  const TBitmap tiny = test::NoisyBitmap(5, 6, TPixelFormat::pf24bit, 4);
  TBitmap few(40, 30, TPixelFormat::pfDevice);
  TBitmap mask(40, 30, TPixelFormat::pf1bit);
  const TPaletteEntry colours[] = {{'(', ')', '\\'}, {'\r', '\n', 0}, {1, 2, 3}};
  std::uint32_t random = 5;
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      random = random * 1664525u + 1013904223u;
      few.SetPixelColor(x, y, colours[(random >> 24) % 3]);
      if ((x + y) % 7 == 0) mask.ScanLine(y)[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
  }
  auto document = test::ConverterDocument({&noisy, &tiny});
  TPdfPage* const page = document->AddPage();
  page->SetPageWidth(40);
  page->SetPageHeight(30);
  const std::string name =
      document->ImageForBitmap(std::make_unique<TBitmap>(few), std::make_unique<TBitmap>(mask), true);
  document->Canvas()->DrawXObject(0, 0, 40, 30, name);
  const std::string pdf = test::SaveToString(*document);
  ASSERT_NE(test_support::ObjectValue(pdf, 13).find("/Indexed"), std::string::npos) << "the fixture's page is indexed";

  auto reader = ReaderOf(pdf);
  EXPECT_EQ(reader->PageNumbers(), (std::vector<std::int64_t>{5, 8, 11}));
  EXPECT_EQ(AllRows(*reader, 7), Colours(noisy));
  EXPECT_EQ(AllRows(*reader, 10), Colours(tiny));
  const TReadImage indexed = reader->Image(13);
  EXPECT_TRUE(indexed.Indexed);
  ASSERT_EQ(indexed.MaskNumber, std::optional<std::int64_t>(14));
  // Where the mask hides a pixel the image holds its first colour: only the shown
  // pixels are the picture's.
  const std::string rows = AllRows(*reader, 13);
  const std::string masks = AllRows(*reader, 14);
  const std::string expected = Colours(few);
  ASSERT_EQ(rows.size(), expected.size());
  ASSERT_EQ(masks.size(), expected.size() / 3);
  for (std::size_t i = 0; i < masks.size(); ++i) {
    const int x = static_cast<int>(i % 40);
    const int y = static_cast<int>(i / 40);
    EXPECT_EQ(masks[i], (x + y) % 7 == 0 ? 1 : 0) << x << "," << y;
    if (masks[i] == 0) {
      EXPECT_EQ(rows.substr(3 * i, 3), expected.substr(3 * i, 3)) << x << "," << y;
    }
  }
}

// What other writers do and this one does not: an indirect /Length, CR LF line ends,
// comments, a hexadecimal colour table, a page tree of more than one level, a
// cross-reference table in two sections, a stencil mask turned over by /Decode, a
// page's content in an array of streams.
TEST(FileReader, ReadsLayoutsOfOtherWriters) {
  std::string pdf = "%PDF-1.4\r\n%\xE2\xE3\r\n";
  std::vector<std::pair<int, std::size_t>> offsets;
  const auto add = [&](int number, const std::string& body) {
    offsets.emplace_back(number, pdf.size());
    pdf += std::to_string(number) + " 0 obj\r\n" + body + "\r\nendobj\r\n";
  };
  add(1, "<< /Type /Catalog /Pages 2 0 R >> % the catalog");
  add(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
  add(3, "<< /Type /Pages /Kids [5 0 R] /Count 1 /Parent 2 0 R >>");
  add(4, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 3 1]/Contents[9 0 R 10 0 R]>>");
  add(5, "<< /Type /Page /Parent 3 0 R >>");
  add(6, "<< /Type /XObject /Subtype /Image /Width 3 /Height 1 /BitsPerComponent 2 "
         "/ColorSpace [/Indexed /DeviceRGB 2 <0a0B0c 141516 1E1F2>] /Mask 8 0 R /Length 7 0 R >>\r\nstream\r\n\x18"
         "\r\nendstream");
  add(7, "1");
  const std::size_t firstXref = pdf.size();
  pdf += "xref\r\n0 8\r\n0000000000 65535 f\r\n";
  for (const auto& [number, offset] : offsets) {
    char line[21];
    std::snprintf(line, sizeof line, "%010zu 00000 n\r\n", offset);
    pdf += line;
  }
  pdf += "trailer\r\n<< /Size 8 /Root 1 0 R >>\r\nstartxref\r\n" + std::to_string(firstXref) + "\r\n%%EOF\r\n";
  // An update adds the mask and the content in a section of its own.
  std::vector<std::size_t> updated;
  for (const std::string object :
       {"8 0 obj\n<< /Type /XObject /Subtype /Image /ImageMask true /Width 3 /Height 1 /Decode [1 0] /Length 1 >>"
        "\nstream\n\x40\nendstream\nendobj\n",
        "9 0 obj\n<< /Length 6 >>\nstream\nq 3 0 \nendstream\nendobj\n",
        "10 0 obj\n<< /Length 19 /Filter [] >>\nstream\n0 1 0 0 cm /Im Do Q\nendstream\nendobj\n"}) {
    updated.push_back(pdf.size());
    pdf += object;
  }
  const std::size_t secondXref = pdf.size();
  pdf += "xref\n8 3\n";
  for (const std::size_t offset : updated) {
    char line[21];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size 11 /Root 1 0 R /Prev " + std::to_string(firstXref) + " >>\nstartxref\n" +
         std::to_string(secondXref) + "\n%%EOF\n";

  auto reader = ReaderOf(pdf);
  EXPECT_EQ(reader->PageNumbers(), (std::vector<std::int64_t>{5, 4}));
  EXPECT_EQ(AllRows(*reader, 6), std::string("\x0A\x0B\x0C\x14\x15\x16\x1E\x1F\x20"));
  // Decode [1 0]: the sample 1 paints, 0 leaves the page beneath.
  EXPECT_EQ(AllRows(*reader, 8), std::string("\x01\x00\x01", 3));
  // The parts of a content follow one another, a line end between them.
  EXPECT_EQ(reader->PageContent(4), "q 3 0 \n0 1 0 0 cm /Im Do Q");
  EXPECT_EQ(reader->PageContent(5), "");
}

// The operations of a content, with their operands; what is no content is refused.
TEST(FileReader, ReadsContentAsOperations) {
  const std::vector<TContentOperation> operations = ReadContentOperations(
      "q\n842 0 0 421.5 -0.25 +87 cm % placed\r/VoxImg0 Do\nQ\nBT\n/F0 8 Tf <00410042> Tj [(a\\)) 5] TJ ET\n");
  std::vector<std::string> operators;
  for (const TContentOperation& operation : operations) operators.push_back(operation.Operator);
  EXPECT_EQ(operators, (std::vector<std::string>{"q", "cm", "Do", "Q", "BT", "Tf", "Tj", "TJ", "ET"}));
  const std::vector<TPdfValue>& matrix = operations[1].Operands;
  ASSERT_EQ(matrix.size(), 6u);
  EXPECT_EQ(*matrix[0].Integer(), 842);
  EXPECT_EQ(std::get<double>(matrix[3].Value), 421.5);
  EXPECT_EQ(std::get<double>(matrix[4].Value), -0.25);
  EXPECT_EQ(*matrix[5].Integer(), 87);
  EXPECT_EQ(*operations[2].Operands[0].Name(), "VoxImg0");
  EXPECT_EQ(*operations[6].Operands[0].String(), std::string("\0A\0B", 4));
  EXPECT_EQ(*operations[7].Operands[0].Array()->front().String(), "a)");

  const struct {
    const char* Content;
    const char* Reason;
  } refused[] = {
      {"q 1 0 0 1 0 0", "operands but no operator"},
      {"BI /W 1 /H 1 ID x EI", "inline image"},
      {"1 2 ] cm", "no value"},
      {"(open Tj", "ends inside"},
  };
  for (const auto& c : refused) {
    try {
      ReadContentOperations(c.Content);
      ADD_FAILURE() << c.Content << ": read without complaint";
    } catch (const EPdfReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << c.Content << ": " << e.what();
    }
  }
}

// A page's content the engine deflated reads back as the operations drawn.
TEST(FileReader, ReadsTheEnginesDeflatedPageContent) {
  const TBitmap noisy = test::NoisyBitmap(8, 6, TPixelFormat::pfDevice, 5);
  auto document = test::ConverterDocument({&noisy});
  TPdfPage* const page = document->AddPage();
  page->SetPageSize(200.5, 100);
  for (int cell = 0; cell < 4; ++cell) document->Canvas()->DrawXObject(50.25f * cell, 10, 40, 30, "VoxImg0");
  const std::string pdf = test::SaveToString(*document);
  auto reader = ReaderOf(pdf);
  const std::vector<std::int64_t> pages = reader->PageNumbers();
  ASSERT_EQ(pages.size(), 2u);
  const std::string content = reader->PageContent(pages[1]);
  EXPECT_NE(test_support::ObjectValue(pdf, 9).find("/FlateDecode"), std::string::npos) << "deflated";
  // Each image's left edge, in hundredths of a unit, and the name it draws.
  std::vector<long> lefts;
  std::vector<std::string> names;
  for (const TContentOperation& operation : ReadContentOperations(content)) {
    if (operation.Operator == "cm") {
      const TPdfValue& x = operation.Operands[4];
      lefts.push_back(std::lround(100 * (x.Integer() != nullptr ? static_cast<double>(*x.Integer())
                                                                : std::get<double>(x.Value))));
    } else if (operation.Operator == "Do") {
      names.push_back(*operation.Operands[0].Name());
    }
  }
  EXPECT_EQ(lefts, (std::vector<long>{0, 5025, 10050, 15075}));
  EXPECT_EQ(names, std::vector<std::string>(4, "VoxImg0"));
}

// A file damaged in any of these ways is refused with a reason, never read as
// pixels it does not hold.
TEST(FileReader, RefusesDamageWithAReason) {
  const TBitmap noisy = test::NoisyBitmap(32, 24, TPixelFormat::pfDevice, 9);
  const TBitmap tiny = test::NoisyBitmap(5, 6, TPixelFormat::pfDevice, 2);
  auto document = test::ConverterDocument({&noisy, &tiny});
  const std::string good = test::SaveToString(*document);
  const std::size_t imageData = good.find("stream\n", test_support::ObjectOffset(good, 7)) + 7;
  const std::size_t tinyData = good.find("stream\n", test_support::ObjectOffset(good, 10)) + 7;
  struct TCase {
    const char* Name;
    std::string Pdf;
    std::int64_t Image;  // 0: the damage shows before any image is read
    const char* Reason;
  };
  std::string flipped = good;
  flipped[imageData + 200] = static_cast<char>(flipped[imageData + 200] ^ 0x10);
  // "startxref" one byte past "xref".
  std::string badOffset = good.substr(0, good.rfind("startxref\n") + 10) +
                          std::to_string(good.rfind("xref\n0 ") + 1) + "\n%%EOF\n";
  std::string longer = good;
  longer.replace(longer.find("/Length 90", test_support::ObjectOffset(good, 10)), 10, "/Length 95");
  std::string header = good;
  header[imageData + 1] = static_cast<char>(header[imageData + 1] ^ 0x01);
  std::string tinyFlipped = good;
  tinyFlipped[tinyData + 3] = 'x';
  const TCase cases[] = {
      {"cut short", good.substr(0, good.size() / 2), 0, "no \"startxref\""},
      {"startxref elsewhere", badOffset, 0, "\"xref\" expected"},
      {"a changed byte of deflated data", flipped, 7, "does not inflate"},
      {"a changed byte of the deflated data's header", header, 7, "does not inflate (incorrect header check)"},
      {"a length past endstream", longer, 10, "does not end at \"endstream\""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      auto reader = ReaderOf(c.Pdf);
      reader->PageNumbers();
      if (c.Image != 0) AllRows(*reader, c.Image);
      ADD_FAILURE() << "read without complaint";
    } catch (const EPdfReadError& e) {
      EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << e.what();
    }
  }
  // Samples written as they are hold no check value: a changed byte reads as a
  // changed pixel, which only a comparison with the picture finds.
  auto reader = ReaderOf(tinyFlipped);
  std::string expected = Colours(tiny);
  expected[3] = 'x';
  EXPECT_EQ(AllRows(*reader, 10), expected);
}

// A file of one uncompressed image object (number 1) with `dictionary` and the
// samples `data`.
std::string OneImageFile(const std::string& dictionary, const std::string& data) {
  std::string pdf = "%PDF-1.3\n";
  const std::size_t offset = pdf.size();
  pdf += "1 0 obj\n<< /Type /XObject /Subtype /Image " + dictionary + " /Length " + std::to_string(data.size()) +
         " >>\nstream\n" + data + "\nendstream\nendobj\n";
  const std::size_t xref = pdf.size();
  char line[21];
  std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
  pdf += "xref\n0 2\n0000000000 65535 f \n" + std::string(line) + "trailer\n<< /Size 2 >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

// Packed samples of every depth, rows that end inside a byte (whose padding may
// hold any value, even one past the table), and stencil masks either way round;
// a sample past the colour table is refused, naming its row.
TEST(FileReader, ReadsPackedSamplesAndRefusesIndicesPastTheTable) {
  // Three colours: red, green, blue.
  const std::string table = "<FF0000 00FF00 0000FF>";
  const std::string r("\xFF\x00\x00", 3), g("\x00\xFF\x00", 3), b("\x00\x00\xFF", 3);
  struct TCase {
    const char* Name;
    std::string Dictionary;
    std::string Data;
    std::string Rows;          // what the rows read, one after the other
    const char* Refusal;       // or the reason the data is refused
  };
  const auto indexed = [&](int bits, int width, int height) {
    return "/Width " + std::to_string(width) + " /Height " + std::to_string(height) + " /BitsPerComponent " +
           std::to_string(bits) + " /ColorSpace [/Indexed /DeviceRGB 2 " + table + "]";
  };
  const auto mask = [](int width, const char* decode) {
    return "/ImageMask true /Width " + std::to_string(width) + " /Height 2 " + decode;
  };
  const TCase cases[] = {
      // 0 1 2 1 0 | 2 2 0 0 1, the first row's padding 11 (past the table).
      {"2 bits", indexed(2, 5, 2), "\x19\x3F\xA0\x40", r + g + b + g + r + b + b + r + r + g, nullptr},
      {"4 bits", indexed(4, 3, 2), std::string("\x01\x2F\x20\x10", 4), r + g + b + b + r + g, nullptr},
      {"1 bit", indexed(1, 10, 1), "\x5F\xFF", r + g + r + g + g + g + g + g + g + g, nullptr},
      {"8 bits", indexed(8, 2, 2), std::string("\x02\x00\x01\x01", 4), b + r + g + g, nullptr},
      {"8 bits past the table", indexed(8, 2, 2), std::string("\x02\x00\x01\x03", 4), "", "row 2 indexes past"},
      {"4 bits past the table", indexed(4, 3, 1), std::string("\x01\x30", 2), "", "row 1 indexes past"},
      {"2 bits past the table in a whole byte", indexed(2, 5, 1), std::string("\x1B\x00", 2), "", "row 1 indexes past"},
      {"a stencil mask", mask(9, ""), std::string("\xA0\x80\x01\x00", 4),
       std::string("\x01\x00\x01\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00", 18), nullptr},
      {"a stencil mask turned over", mask(9, "/Decode [1 0]"), std::string("\xA0\x80\x01\x00", 4),
       std::string("\x00\x01\x00\x01\x01\x01\x01\x01\x00\x01\x01\x01\x01\x01\x01\x01\x00\x01", 18), nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string file = OneImageFile(c.Dictionary, c.Data);
    auto reader = ReaderOf(file);
    try {
      EXPECT_EQ(AllRows(*reader, 1), c.Rows);
      EXPECT_EQ(c.Refusal, nullptr) << "read without complaint";
    } catch (const EPdfReadError& e) {
      ASSERT_NE(c.Refusal, nullptr) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.Refusal), std::string::npos) << e.what();
    }
  }
}

// The check value of deflated data, against zlib's: lengths around the lanes and
// the blocks, bytes of the largest value (the sums' largest), continued sums.
TEST(FileReader, SumsAdler32AsZlibDoes) {
  std::vector<std::uint8_t> noise(300000);
  std::uint32_t random = 7;
  for (std::uint8_t& byte : noise) {
    random = random * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(random >> 24);
  }
  const std::vector<std::uint8_t> full(300000, 0xFF);
  const std::vector<std::uint8_t>* const inputs[] = {&noise, &full};
  for (const std::vector<std::uint8_t>* bytes : inputs) {
    for (const std::size_t size : {0, 1, 15, 16, 17, 5553, 65535, 65536, 65537, 65552, 300000}) {
      SCOPED_TRACE(std::to_string(size) + (bytes == &full ? " bytes 0xFF" : " bytes"));
      const auto zlibSum = [](uLong adler, const std::uint8_t* data, std::size_t count) {
        return static_cast<std::uint32_t>(adler32(adler, data, static_cast<uInt>(count)));
      };
      EXPECT_EQ(Adler32(1, bytes->data(), size), zlibSum(1, bytes->data(), size));
      // Continued from a sum near the top of both halves.
      const std::uint32_t start = zlibSum(1, full.data(), 1000);
      EXPECT_EQ(Adler32(start, bytes->data(), size), zlibSum(start, bytes->data(), size));
    }
  }
}

TEST(FileReader, RefusesAPageTreeThatRunsInALoop) {
  std::string pdf = "%PDF-1.3\n";
  std::vector<std::size_t> offsets;
  for (const std::string body : {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] >>",
                                 "<< /Type /Pages /Kids [2 0 R] >>"}) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 4\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets) {
    char line[21];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  EXPECT_THROW(ReaderOf(pdf)->PageNumbers(), EPdfReadError);
}

}  // namespace
}  // namespace tarnwell::pdf
