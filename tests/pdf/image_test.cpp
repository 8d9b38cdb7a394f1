// Images from bitmaps, the registry of named external objects, and drawing them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "pdf/errors.h"
#include "pdf_inspect.h"
#include "temp_folder.h"
#include "test_documents.h"

namespace tarnwell::pdf {
namespace {

using test_support::ObjectValue;
using test_support::StreamData;

// The colours an image's samples stand for, decoding DeviceRGB or Indexed samples.
std::vector<TPaletteEntry> ImageColors(const std::string& pdf, int number) {
  // The image dictionary decides which of the two decodings is used.
  const std::string dictionary = ObjectValue(pdf, number);
  const std::string samples = StreamData(pdf, number);
  std::vector<TPaletteEntry> colors;
  if (dictionary.find("/ColorSpace /DeviceRGB\n") != std::string::npos) {
    // One colour per three samples; a trailing partial triple is dropped.
    for (std::size_t i = 0; i + 2 < samples.size(); i += 3) {
      colors.push_back({static_cast<std::uint8_t>(samples[i]), static_cast<std::uint8_t>(samples[i + 1]),
                        static_cast<std::uint8_t>(samples[i + 2])});
    }
    return colors;
  }
  const std::size_t open = dictionary.find("/ColorSpace [/Indexed /DeviceRGB 255 <");
  // Any other colour space is a test failure rather than a guessed decoding.
  if (open == std::string::npos) throw std::runtime_error("unknown colour space: " + dictionary);
  // The palette as written: 256 entries of seven characters, six hex digits and a space, starting
  // after '<'.
  const std::string hex = dictionary.substr(dictionary.find('<', open + 20) + 1, 256 * 7);
  for (const char index : samples) {
    // Entry i starts at 7 * i, so index 2 reads characters 14 to 19.
    const std::size_t at = static_cast<std::size_t>(static_cast<unsigned char>(index)) * 7;
    colors.push_back({static_cast<std::uint8_t>(std::stoul(hex.substr(at, 2), nullptr, 16)),
                      static_cast<std::uint8_t>(std::stoul(hex.substr(at + 2, 2), nullptr, 16)),
                      static_cast<std::uint8_t>(std::stoul(hex.substr(at + 4, 2), nullptr, 16))});
  }
  return colors;
}

TEST(Images, DictionaryOfA320x240FrameInOrder) {
  // A 320 by 240 frame in the display format, given to the converter document as its only frame.
  const TBitmap frame = test::NoisyBitmap(320, 240, TPixelFormat::pfDevice);
  auto document = test::ConverterDocument({&frame});
  const std::string pdf = test::SaveToString(*document);
  // The stream as stored, still deflated; its size must equal the dictionary's Length.
  const std::string raw = test_support::RawStreamData(pdf, 7);
  EXPECT_EQ(ObjectValue(pdf, 7), "<<\n/Length " + std::to_string(raw.size()) +
                                     "\n/Filter [/FlateDecode ]\n/Type /XObject\n/Subtype /Image\n"
                                     "/ColorSpace /DeviceRGB\n/Width 320\n/Height 240\n/BitsPerComponent 8\n"
                                     "/Name /VoxImg0\n>>");
  // Decoded, the samples are three bytes per pixel: 320 * 240 * 3 = 230400.
  EXPECT_EQ(StreamData(pdf, 7).size(), 230400u);
}

// The bitmap stores the bytes as 10, 20, 30; the image holds them in the reverse order, 30, 20,
// 10.
TEST(Images, TwentyFourBitPixelBecomesRedGreenBlue) {
  TBitmap bitmap(1, 1, TPixelFormat::pf24bit);
  bitmap.ScanLine(0)[0] = 10;
  bitmap.ScanLine(0)[1] = 20;
  bitmap.ScanLine(0)[2] = 30;
  auto document = test::ConverterDocument({&bitmap});
  const std::string pdf = test::SaveToString(*document);
  EXPECT_EQ(StreamData(pdf, 7), std::string("\x1E\x14\x0A"));
}

// 5 * 6 * 3 = 90 bytes is below the 100 that deflating needs, so the dictionary has no Filter.
TEST(Images, FiveBySixStaysUncompressedWithoutFilter) {
  const TBitmap frame = test::NoisyBitmap(5, 6, TPixelFormat::pfDevice);
  auto document = test::ConverterDocument({&frame});
  const std::string pdf = test::SaveToString(*document);
  EXPECT_EQ(ObjectValue(pdf, 7),
            "<<\n/Length 90\n/Type /XObject\n/Subtype /Image\n/ColorSpace /DeviceRGB\n/Width 5\n/Height 6\n"
            "/BitsPerComponent 8\n/Name /VoxImg0\n>>");
}

TEST(Images, PaletteFormUsesIndexedColourSpaceAndIndices) {
  TBitmap bitmap(40, 3, TPixelFormat::pf8bit);
  for (int y = 0; y < 3; ++y) {
    // The largest index is 39 * 6 + 2 = 236, so the cast never wraps.
    for (int x = 0; x < 40; ++x) bitmap.ScanLine(y)[x] = static_cast<std::uint8_t>(x * 6 + y);
  }
  bitmap.Palette()[0] = {0xAB, 0x01, 0xFF};
  const std::string hex = PaletteHex(bitmap);
  // 1794 = 256 entries of seven characters plus '<' and '>'.
  EXPECT_EQ(hex.size(), 1794u);
  EXPECT_EQ(hex.substr(0, 8), "<AB01FF ");
  EXPECT_EQ(hex.back(), '>');
  auto document = test::ConverterDocument({&bitmap});
  const std::string pdf = test::SaveToString(*document);
  const std::string raw = test_support::RawStreamData(pdf, 7);
  EXPECT_EQ(ObjectValue(pdf, 7), "<<\n/Length " + std::to_string(raw.size()) +
                                     "\n/Filter [/FlateDecode ]\n/Type /XObject\n/Subtype /Image\n"
                                     "/ColorSpace [/Indexed /DeviceRGB 255 " + hex + " ]\n/Width 40\n/Height 3\n"
                                     "/BitsPerComponent 8\n/Name /VoxImg0\n>>");
  std::string indices;
  // The samples are the palette indices unchanged, row after row.
  for (int y = 0; y < 3; ++y) indices.append(reinterpret_cast<const char*>(bitmap.ScanLine(y)), 40);
  EXPECT_EQ(StreamData(pdf, 7), indices);
}

// Every pixel format gives samples of the colours the bitmap shows.
class ImageFormats : public ::testing::TestWithParam<TPixelFormat> {};
TEST_P(ImageFormats, SamplesShowTheBitmapsColours) {
  // Noisy pixels, so that a mix-up of channels, rows or palette entries shows.
  const TBitmap bitmap = test::NoisyBitmap(13, 7, GetParam(), 3);
  auto document = test::ConverterDocument({&bitmap});
  const std::string pdf = test::SaveToString(*document);
  const std::vector<TPaletteEntry> colors = ImageColors(pdf, 7);
  // One colour per pixel: 13 * 7 = 91.
  ASSERT_EQ(colors.size(), 13u * 7u);
  for (int y = 0; y < 7; ++y) {
    // Colours are in row order: the pixel at (x, y) is number y * 13 + x.
    for (int x = 0; x < 13; ++x) ASSERT_EQ(colors[static_cast<std::size_t>(y * 13 + x)], bitmap.PixelColor(x, y));
  }
}
std::string FormatName(const ::testing::TestParamInfo<TPixelFormat>& info) {
  static const char* const kNames[] = {"pfDevice", "pf1bit", "pf4bit", "pf8bit", "pf15bit",
                                       "pf16bit",  "pf24bit", "pf32bit", "pfCustom"};
  // Indexes by the enum's value, so the names must follow the order of TPixelFormat.
  return kNames[static_cast<int>(info.param)];
}
INSTANTIATE_TEST_SUITE_P(AllFormats, ImageFormats,
                         ::testing::Values(TPixelFormat::pfDevice, TPixelFormat::pf1bit, TPixelFormat::pf4bit,
                                           TPixelFormat::pf8bit, TPixelFormat::pf15bit, TPixelFormat::pf16bit,
                                           TPixelFormat::pf24bit, TPixelFormat::pf32bit),
                         FormatName);

// qpdf is required rather than skipped, so a missing tool fails the test.
TEST(Images, EveryFormatRendersExactlyInRealReaders) {
  ASSERT_TRUE(test_support::ToolAvailable("qpdf")) << "qpdf is missing (scripts/deps.sh installs it)";
  const std::vector<TPixelFormat> formats = {TPixelFormat::pfDevice, TPixelFormat::pf1bit, TPixelFormat::pf4bit,
                                             TPixelFormat::pf8bit,   TPixelFormat::pf15bit, TPixelFormat::pf16bit,
                                             TPixelFormat::pf24bit,  TPixelFormat::pf32bit};
  std::vector<TBitmap> bitmaps;
  for (std::size_t i = 0; i < formats.size(); ++i) {
    // Widths 17 to 24 differ per page, and each bitmap gets a seed of its own.
    bitmaps.push_back(test::NoisyBitmap(17 + static_cast<int>(i), 11, formats[i], static_cast<unsigned>(i + 5)));
  }
  std::vector<const TBitmap*> frames;
  for (const TBitmap& b : bitmaps) frames.push_back(&b);
  auto document = test::ConverterDocument(frames);
  test_support::TTempFolder dir;
  const std::string path = dir.File("formats.pdf");
  // The document is written to a real file, which qpdf and the renderer read.
  ASSERT_TRUE(document->WriteToFile(path));
  std::string output;
  ASSERT_EQ(test_support::RunCommand("qpdf --check '" + path + "'", &output), 0) << output;
  for (std::size_t i = 0; i < bitmaps.size(); ++i) {
    SCOPED_TRACE("page " + std::to_string(i + 1));
    // Page i + 1 must show bitmap i.
    test::ExpectPageShowsBitmap(path, static_cast<int>(i) + 1, bitmaps[i], dir.Path());
  }
}

// However an image's samples travel (deflated at once from a bitmap the caller
// keeps, made from a handed-over bitmap by a worker of the pool, or kept until the
// save, as the bitmap or as the samples themselves), the file holds the samples the
// bitmap shows, deflated by one zlib call, or plain below 100 bytes.
enum class Road { KeptBitmapDeflatedAtOnce, HandedOverBitmapToThePool, HandedOverBitmapToTheSave, SamplesToTheSave };

// One bitmap shape per case; flat uses a bitmap as constructed, without noise.
struct SampleCase {
  const char* name;
  int width, height;
  TPixelFormat format;
  bool flat;
};

// Parameters pair each SampleCase with each Road.
class ImageSamplesAnyRoad : public ::testing::TestWithParam<std::tuple<SampleCase, Road>> {};

// Every byte of every row noisy, row padding and the display format's unused byte
// included: what the samples must not show.
TBitmap RawNoiseBitmap(int width, int height, TPixelFormat format) {
  // A xorshift32 generator fills all BytesPerRow bytes, so bytes outside the pixels are noisy too.
  TBitmap bitmap(width, height, format);
  std::uint32_t state = 88172645u;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* const row = bitmap.ScanLine(y);
    for (std::size_t i = 0; i < bitmap.BytesPerRow(); ++i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      row[i] = static_cast<std::uint8_t>(state);
    }
  }
  return bitmap;
}

TEST_P(ImageSamplesAnyRoad, AreTheBitmapsDeflatedInOneCall) {
  const auto& [sample, road] = GetParam();
  // flat compares a bitmap as constructed with the noisy ones.
  const TBitmap bitmap = sample.flat ? TBitmap(sample.width, sample.height, sample.format)
                                     : RawNoiseBitmap(sample.width, sample.height, sample.format);
  TPdfDocument document(false, 1252, false);
  if (road == Road::HandedOverBitmapToThePool) {
    // One worker and a budget of a few images, so that submitting waits and helps.
    document.SetDeflatePool(std::make_unique<TDeflatePool>(1, Deflate, 100'000));
  } else if (road != Road::KeptBitmapDeflatedAtOnce) {
    // Background compression off: the samples are kept, as bitmap or samples, until the document
    // is saved.
    document.SetBackgroundCompression(false);
  }
  for (int i = 0; i < 3; ++i) {
    TPdfPage* const page = document.AddPage();
    page->SetPageWidth(bitmap.Width());
    page->SetPageHeight(bitmap.Height());
    // Handing over gives the document its own copy of the bitmap; otherwise the caller keeps the
    // one passed by reference.
    const bool handOver = road == Road::HandedOverBitmapToThePool || road == Road::HandedOverBitmapToTheSave;
    const std::string name = handOver ? document.ImageForBitmap(std::make_unique<TBitmap>(bitmap))
                                      : document.ImageForBitmap(bitmap);
    // Three pages with one image each, so that every road is taken more than once.
    document.Canvas()->DrawXObject(0, 0, 1, 1, name);
  }
  const std::string pdf = test::SaveToString(document);
  // The samples the bitmap shows, with which each of the three images is compared.
  const std::string samples = test::ExpectedSamples(bitmap);
  // Without SetInformation: page k + 1 is object 4 + 3k, its image 6 + 3k.
  for (const int number : {6, 9, 12}) {
    SCOPED_TRACE("object " + std::to_string(number));
    const std::string written = test_support::RawStreamData(pdf, number);
    // The rule around 100 bytes: 99 indices stay plain and 100 are deflated.
    const bool deflated = samples.size() >= TPdfStream::kMinCompressedSize;
    EXPECT_EQ(ObjectValue(pdf, number).find("/Filter [/FlateDecode ]") != std::string::npos, deflated);
    // (Not EXPECT_EQ: a mismatch would print megabytes.)
    EXPECT_TRUE(written == (deflated ? test::OneCallDeflate(samples) : samples))
        << written.size() << " bytes against " << samples.size() << " samples";
  }
}

// Each case runs on every Road through Combine.
const SampleCase kSampleCases[] = {
    // Around the rule that streams under 100 bytes stay plain.
    {"OnePixel", 1, 1, TPixelFormat::pfDevice, false},
    {"NinetyNineIndices", 99, 1, TPixelFormat::pf8bit, false},
    {"HundredIndices", 100, 1, TPixelFormat::pf8bit, false},
    {"NinetyNineRgb", 33, 1, TPixelFormat::pfDevice, false},
    {"HundredTwoRgb", 34, 1, TPixelFormat::pfDevice, false},
    // Around the 64 KiB pieces the samples are made in: a row that fills one
    // exactly, one a byte longer, a pixel split by a piece, rows split by pieces.
    {"OnePieceOfIndices", 65536, 1, TPixelFormat::pf8bit, false},
    {"OnePieceAndAnIndex", 65537, 1, TPixelFormat::pf8bit, false},
    {"PixelAcrossPieces", 21846, 1, TPixelFormat::pf24bit, false},
    {"RowsAcrossPieces", 300, 100, TPixelFormat::pfDevice, false},
    {"FlatFrame", 640, 480, TPixelFormat::pfDevice, true},
    // Every pixel format.
    {"pf1bit", 37, 29, TPixelFormat::pf1bit, false},
    {"pf4bit", 37, 29, TPixelFormat::pf4bit, false},
    {"pf8bit", 37, 29, TPixelFormat::pf8bit, false},
    {"pf15bit", 37, 29, TPixelFormat::pf15bit, false},
    {"pf16bit", 37, 29, TPixelFormat::pf16bit, false},
    {"pf24bit", 37, 29, TPixelFormat::pf24bit, false},
    {"pf32bit", 37, 29, TPixelFormat::pf32bit, false},
    {"pfDevice", 37, 29, TPixelFormat::pfDevice, false},
};

// Names read as case_road, for example HundredIndices_SamplesToTheSave; the road names follow the
// enum's order.
std::string SampleCaseName(const ::testing::TestParamInfo<std::tuple<SampleCase, Road>>& info) {
  static const char* const kRoads[] = {"KeptBitmapDeflatedAtOnce", "HandedOverBitmapToThePool",
                                       "HandedOverBitmapToTheSave", "SamplesToTheSave"};
  return std::string(std::get<0>(info.param).name) + "_" + kRoads[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageSamplesAnyRoad,
                         ::testing::Combine(::testing::ValuesIn(kSampleCases),
                                            ::testing::Values(Road::KeptBitmapDeflatedAtOnce,
                                                              Road::HandedOverBitmapToThePool,
                                                              Road::HandedOverBitmapToTheSave,
                                                              Road::SamplesToTheSave)),
                         SampleCaseName);

// A page before the newest, even when it is not finished, keeps what it holds: its
// content's bytes and its image's samples, each in a block of exactly their size,
// and no writer or block to grow in.
TEST(PageMemory, EarlierPageKeepsBlocksOfItsSize) {
  // Runs once with bitmaps kept by the caller and once with bitmaps handed over.
  for (const bool handOver : {false, true}) {
    SCOPED_TRACE(handOver ? "handed-over bitmaps" : "kept bitmaps");
    TPdfDocument document(false, 1252, false);
    const TBitmap tiny(1, 1, TPixelFormat::pfDevice);
    const TBitmap plain = test::NoisyBitmap(320, 240, TPixelFormat::pfDevice);
    // Each call sets compression for what follows, then adds a page with one image drawn on it and
    // returns the image's stream.
    auto add = [&](const TBitmap& bitmap, bool compress) {
      document.SetCompressStreams(compress);
      document.AddPage();
      const std::string name =
          handOver ? document.ImageForBitmap(std::make_unique<TBitmap>(bitmap)) : document.ImageForBitmap(bitmap);
      document.Canvas()->DrawXObject(0, 0, 320, 240, name);
      return static_cast<TPdfStream*>(document.FindXObject(name));
    };
    // A 1 by 1 image has three samples, below 100, so it stays plain even with compression on.
    TPdfStream* const tinyImage = add(tiny, true);
    // An image not to be deflated, its size known before it is made.
    TPdfStream* const plainImage = add(plain, false);
    // A third page makes the first two earlier than the newest.
    document.AddPage();
    EXPECT_EQ(tinyImage->Data().Capacity(), 3u);
    // 320 * 240 * 3 = 230400 bytes, allocated exactly.
    EXPECT_EQ(plainImage->Data().Capacity(), 320u * 240u * 3u);
    // Without SetInformation: the pages' contents are objects 5 and 8.
    for (const int content : {5, 8}) {
      auto* const stream = static_cast<TPdfStream*>(document.Xref().ObjectByNumber(content));
      // Each content stream holds one DrawXObject of 35 bytes, and its block has exactly that
      // size.
      EXPECT_EQ(stream->Data().Capacity(), 35u) << "object " << content;
    }
    // Object 9 is the second image, 6 + 3 * 1; it is stored plain and must hold the bitmap's
    // samples.
    EXPECT_EQ(test_support::StreamData(test::SaveToString(document), 9), test::ExpectedSamples(plain));
  }
}

// A document with its first page, ready for images.
class ImageRegistry : public ::testing::Test {
 protected:
  // A 4 by 4 24-bit bitmap, and a first page, so that images can be drawn at once.
  ImageRegistry() : document(false, 1252, false), bitmap(test::NoisyBitmap(4, 4, TPixelFormat::pf24bit)) {
    document.AddPage();
  }
  // Returns the message of an EPdfInvalidValue, or "(no exception)" if the action throws none.
  std::string EvaluationMessage(const std::function<void()>& action) {
    try {
      action();
    } catch (const EPdfInvalidValue& e) {
      return e.what();
    }
    return "(no exception)";
  }
  std::string Content() {
    // The bytes the canvas's content stream holds so far.
    const THeapMemoryStream& data = document.Canvas()->Contents()->Data();
    return std::string(reinterpret_cast<const char*>(data.Memory()), data.Size());
  }
  TPdfDocument document;
  TBitmap bitmap;
};

TEST_F(ImageRegistry, NamesCountUpAlsoForTheSameBitmap) {
  EXPECT_EQ(document.ImageForBitmap(bitmap), "VoxImg0");
  // Each call makes a new image and a new name, even for the same bitmap.
  EXPECT_EQ(document.ImageForBitmap(bitmap), "VoxImg1");
  EXPECT_EQ(document.ImageForBitmap(bitmap), "VoxImg2");
  EXPECT_EQ(document.XObjectCount(), 3);
  EXPECT_EQ(document.ImageForBitmap(bitmap), "VoxImg3");
  EXPECT_NE(document.FindXObject("VoxImg0"), document.FindXObject("VoxImg1"));
  // Lookup is case-sensitive.
  EXPECT_EQ(document.FindXObject("voximg0"), nullptr);
}

// Generated names ("VoxImg" and the index) are told apart from names given by hand,
// also from one that another index would generate.
TEST_F(ImageRegistry, GeneratedAndOwnNamesAreFoundExactly) {
  EXPECT_EQ(document.ImageForBitmap(bitmap), "VoxImg0");
  // Adds an image under a name by hand, which is also a name that the generator makes.
  EXPECT_EQ(document.AddXObject("VoxImg2", std::make_unique<TPdfImage>(document, bitmap)), 1);
  // The name the next image would be given is taken.
  EXPECT_EQ(EvaluationMessage([&] { document.ImageForBitmap(bitmap); }), "AddXObject: dup name VoxImg2");
  EXPECT_EQ(document.AddXObject("Own", std::make_unique<TPdfImage>(document, bitmap)), 2);
  EXPECT_EQ(EvaluationMessage([&] { document.AddXObject("Own", std::make_unique<TPdfImage>(document, bitmap)); }),
            "AddXObject: dup name Own");
  EXPECT_EQ(document.XObjectCount(), 3);
  // Page 1 takes objects 4 and 5, so the images are objects 6, 7 and 8 in the order they were
  // added.
  EXPECT_EQ(document.XObjectNumber("VoxImg0"), 6);
  EXPECT_EQ(document.XObjectNumber("VoxImg2"), 7);
  EXPECT_EQ(document.FindXObject("Own")->ObjectNumber(), 8);
  // Near misses: a name never generated, no index, a leading zero, a sign, a trailing space, other
  // case, and an index one past the largest unsigned 64-bit value.
  for (const char* unknown : {"VoxImg1", "VoxImg", "VoxImg00", "VoxImg+0", "VoxImg0 ", "voxImg0", "Own ",
                              "VoxImg18446744073709551616"}) {
    EXPECT_EQ(document.XObjectNumber(unknown), 0) << unknown;
    EXPECT_EQ(document.FindXObject(unknown), nullptr) << unknown;
  }
}

TEST_F(ImageRegistry, AddAndRegisterRefuseWithTheirMessages) {
  document.ImageForBitmap(bitmap);
  // Each failing AddXObject below must leave the number of entries in the xref unchanged.
  const int entries = document.Xref().EntryCount();
  EXPECT_EQ(EvaluationMessage([&] { document.AddXObject("VoxImg0", std::make_unique<TPdfImage>(document, bitmap)); }),
            "AddXObject: dup name VoxImg0");
  EXPECT_EQ(EvaluationMessage([&] { document.AddXObject("X", nullptr); }), "AddXObject: invalid TPdfImage X");
  EXPECT_EQ(EvaluationMessage([&] {
              // Typed XObject but without Subtype Image, which AddXObject refuses like a null.
              auto no_subtype = std::make_unique<TPdfXObject>(nullptr, true, 1252);
              no_subtype->Attributes().SetName("Type", "XObject");
              document.AddXObject("Y", std::move(no_subtype));
            }),
            "AddXObject: invalid TPdfImage Y");
  EXPECT_EQ(document.Xref().EntryCount(), entries);
  EXPECT_EQ(EvaluationMessage([&] { document.RegisterXObject(std::unique_ptr<TPdfXObject>(), "Z"); }),
            "RegisterXObject: no AObject");
  EXPECT_EQ(EvaluationMessage([&] {
              document.RegisterXObject(std::make_unique<TPdfXObject>(nullptr, true, 1252), "Z");
            }),
            "RegisterXObject: no XObject");
  EXPECT_EQ(document.Xref().EntryCount(), entries);

  // An object that carries a Name already: -1, registry of names unchanged.
  auto named = std::make_unique<TPdfImage>(document, bitmap);
  named->Attributes().SetName("Name", "Own");
  // An object that already has a Name: RegisterXObject returns -1 and registers no name.
  EXPECT_EQ(document.RegisterXObject(std::move(named), "Other"), -1);
  EXPECT_EQ(document.XObjectCount(), 1);
  // A duplicate name: the object is registered but not named.
  EXPECT_EQ(EvaluationMessage([&] {
              document.RegisterXObject(std::make_unique<TPdfImage>(document, bitmap), "VoxImg0");
            }),
            "RegisterXObject: dup name VoxImg0");
  // Both objects above got entries in the xref, the one with its own Name and the one with the
  // duplicate name, yet neither is named.
  EXPECT_EQ(document.Xref().EntryCount(), entries + 2);
  EXPECT_EQ(document.XObjectCount(), 1);
}

TEST_F(ImageRegistry, DrawXObjectWritesFourLinesAndOneResource) {
  const std::string name = document.ImageForBitmap(bitmap);
  document.Canvas()->DrawXObject(0, 0, 320, 240, name);
  // Saves the state, scales to width and height and moves to the position, draws, and restores: 35
  // bytes.
  EXPECT_EQ(Content(), "q\n320 0 0 240 0 0 cm\n/VoxImg0 Do\nQ\n");
  EXPECT_EQ(Content().size(), 35u);
  // Positions of 0.004 and -0.004 round to 0 in the output.
  document.Canvas()->DrawXObject(0.004f, -0.004f, 100.5f, 2.25f, name);
  EXPECT_EQ(Content().substr(35), "q\n100.5 0 0 2.25 0 0 cm\n/VoxImg0 Do\nQ\n");
  const TPdfDictionary* const resources = document.Canvas()->GetPage()->ResourceDictionary("XObject");
  // Two draws of one image add a single XObject resource.
  ASSERT_EQ(resources->ElementCount(), 1);
  EXPECT_EQ(resources->FindValue("VoxImg0"), document.FindXObject("VoxImg0"));
}

TEST_F(ImageRegistry, DrawXObjectErrorsWriteNothing) {
  // An unknown name throws before anything is written.
  EXPECT_EQ(EvaluationMessage([&] { document.Canvas()->DrawXObject(0, 0, 1, 1, "VoxImg9"); }),
            "DrawXObject: unknown VoxImg9");
  EXPECT_EQ(Content(), "");
  TPdfDocument pageless(false, 1252, false);
  const std::string name = pageless.ImageForBitmap(bitmap);
  // The image exists, but without a page there is no resource dictionary to enter it in.
  EXPECT_EQ(EvaluationMessage([&] { pageless.Canvas()->DrawXObject(0, 0, 1, 1, name); }), "DrawXObject: no XObject");
  document.Canvas()->GetPage()->FindDictionary("Resources")->RemoveKey("XObject");
  const std::string other = document.ImageForBitmap(bitmap);
  // With the page's XObject dictionary removed, drawing fails with the same message and writes
  // nothing.
  EXPECT_EQ(EvaluationMessage([&] { document.Canvas()->DrawXObject(0, 0, 1, 1, other); }), "DrawXObject: no XObject");
  EXPECT_EQ(Content(), "");
}

}  // namespace
}  // namespace tarnwell::pdf
