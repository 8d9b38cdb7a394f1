// Archival (PDF/A-1b) documents: the pieces they are made of (MD5, zoned dates,
// text strings every reader decodes alike, the sRGB profile, the XMP packet) and
// whole documents, read back byte by byte and checked by Apache PDFBox's PDF/A
// validator and qpdf.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "pdf/errors.h"
#include "pdf/file_identifier.h"
#include "pdf/md5.h"
#include "pdf/pdfa.h"
#include "pdf/srgb_profile.h"
#include "pdf/unicode_text.h"
#include "pdf/xmp_metadata.h"
#include "pdf_inspect.h"
#include "pdf_probe.h"
#include "pdfa_validator.h"
#include "temp_folder.h"
#include "test_documents.h"

namespace tarnwell::pdf {
namespace {

std::string HexOf(const TMd5::TDigest& digest) {
  const std::string hex = HexStringOf(digest);
  std::string lower;
  // HexStringOf yields the digest as one bracketed run of 32 upper-case hex digits (the form the
  // identifier checks below match). The leading bracket is dropped and the digits are lowered so
  // they compare with the reference digests as published.
  for (const char c : hex.substr(1, 32)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The reference messages of RFC 1321, each digested whole, a byte at a time and in
// pieces that straddle the 64-byte blocks.
TEST(Md5, DigestsOfTheReferenceMessages) {
  // Each message has its expected digest as lower-case hex.
  struct TCase {
    std::string Message;
    const char* Digest;
  };
  const TCase cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  // Each message is digested three ways, and every way must give the same digest. This shows that
  // Update keeps partial blocks between calls.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Message);
    TMd5 whole;
    whole.Update(c.Message.data(), c.Message.size());
    EXPECT_EQ(HexOf(whole.Finish()), c.Digest);
    TMd5 bytes;
    for (const char byte : c.Message) bytes.Update(&byte, 1);
    EXPECT_EQ(HexOf(bytes.Finish()), c.Digest);
    TMd5 pieces;
    // Pieces of 37 bytes: the 80-byte message goes in as 37, 37 and 6 bytes, so its second piece
    // runs from byte 37 to 74 across the first 64-byte block's end. Shorter messages come in one
    // or two pieces.
    for (std::size_t at = 0; at < c.Message.size(); at += 37) {
      pieces.Update(c.Message.data() + at, std::min<std::size_t>(37, c.Message.size() - at));
    }
    EXPECT_EQ(HexOf(pieces.Finish()), c.Digest);
  }
}

// A time zone for the length of a test, by a POSIX rule (no zone files needed).
class TTimeZone {
 public:
  explicit TTimeZone(const char* rule) {
    // getenv gives null when TZ is unset. previous_ then stays empty, and the destructor unsets TZ
    // again instead of setting an empty value.
    if (const char* const old = std::getenv("TZ")) previous_ = old;
    ::setenv("TZ", rule, 1);
    ::tzset();
  }
  // Restores the zone the test started with, and calls tzset so later local-time conversions see
  // it again.
  ~TTimeZone() {
    if (previous_) {
      ::setenv("TZ", previous_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  // The TZ value before the test, if there was one.
  std::optional<std::string> previous_;
};

// The information dictionary's date text and the XMP date name the same instant
// with the same offset, and the text reads back as the date it was made of.
TEST(ZonedDates, BothTextsNameTheSameInstant) {
  struct TCase {
    int Offset;
    const char* PdfText;
    const char* XmpText;
  };
  // Offsets are in minutes east of UTC, written as hours and minutes: -210 gives -03'30' in the
  // dictionary text and -03:30 in XMP. Zero is written as Z in both.
  const TCase cases[] = {
      {0, "D:20110314090507Z", "2011-03-14T09:05:07Z"},
      {60, "D:20110314090507+01'00'", "2011-03-14T09:05:07+01:00"},
      {-210, "D:20110314090507-03'30'", "2011-03-14T09:05:07-03:30"},
      {345, "D:20110314090507+05'45'", "2011-03-14T09:05:07+05:45"},
      {-720, "D:20110314090507-12'00'", "2011-03-14T09:05:07-12:00"},
  };
  for (const TCase& c : cases) {
    TDateTime date = test::kCreated;
    date.UtcOffsetMinutes = c.Offset;
    EXPECT_EQ(DateToZonedPdfText(date), c.PdfText);
    EXPECT_EQ(DateToXmpText(date), c.XmpText);
    // Reading the text back gives the offset too, not just the fields of the date.
    EXPECT_EQ(PdfTextToZonedDate(c.PdfText), date);
  }
  // The plain texts of other documents stay as they were.
  TDateTime zoned = test::kCreated;
  zoned.UtcOffsetMinutes = 60;
  // DateToPdfText drops the offset even when the date has one.
  EXPECT_EQ(DateToPdfText(zoned), "D:20110314090507");
}

TEST(ZonedDates, ReadingTakesTheUsualFormsAndRefusesOthers) {
  // A text without an offset reads as no offset (nullopt), not zero. Z followed by 00'00' reads as
  // 0. The closing apostrophe and the minutes may be left off.
  const std::pair<const char*, std::optional<int>> read[] = {
      {"D:20110314090507", std::nullopt}, {"D:20110314090507Z00'00'", 0}, {"D:20110314090507+01'00", 60},
      {"D:20110314090507+01", 60},        {"D:20110314090507-09'30'", -570},
  };
  for (const auto& [text, offset] : read) {
    EXPECT_EQ(PdfTextToZonedDate(text).UtcOffsetMinutes, offset) << text;
  }
  // Refused, in order: 13 digits after "D:" instead of 14; X as the offset sign; hours and minutes
  // without an apostrophe; hour 24; minute 60; Z with a non-zero offset; text after the offset;
  // month 13.
  for (const char* bad : {"D:2011031409050", "D:20110314090507X", "D:20110314090507+0100", "D:20110314090507+24'00'",
                          "D:20110314090507+01'60'", "D:20110314090507Z01'00'", "D:20110314090507+01'00'x",
                          "D:20111314090507Z"}) {
    EXPECT_THROW(PdfTextToZonedDate(bad), EConvertError) << bad;
  }
}

TEST(ZonedDates, ADateWithoutOffsetTakesTheLocalZonesOffsetAtThatDate) {
  // POSIX writes the offset west of UTC, so CET-1 is one hour east. The CEST rule moves it to two
  // hours from the last Sunday of March until 03:00 on the last Sunday of October.
  const TTimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
  // January falls outside summer time, so 60; July falls inside it, so 120.
  EXPECT_EQ(WithLocalOffset({2011, 1, 15, 12, 0, 0}).UtcOffsetMinutes, 60);
  EXPECT_EQ(WithLocalOffset({2011, 7, 15, 12, 0, 0}).UtcOffsetMinutes, 120);
  EXPECT_EQ(DateToZonedPdfText({2011, 7, 15, 12, 0, 0}), "D:20110715120000+02'00'");
  // An offset it has stays, whatever the local zone.
  EXPECT_EQ(WithLocalOffset({2011, 7, 15, 12, 0, 0, -300}).UtcOffsetMinutes, -300);
  // Under this zone Now() can only get 60 or 120, both whole hours. value_or(-1) makes a missing
  // offset fail, because -1 % 60 is -1.
  EXPECT_EQ(TDateTime::Now().UtcOffsetMinutes.value_or(-1) % 60, 0);
}

std::string Written(TPdfObject& object) {
  // The object's value is written as it would be in a file, with code page 1252, and the written
  // text is returned.
  THeapMemoryStream memory;
  TPdfWrite writer(memory, 1252);
  object.WriteValueTo(writer);
  return writer.ContentsAsString();
}

// A literal string only where PDFDocEncoding and Unicode agree on every character.
TEST(UnicodeText, LiteralOnlyWhereEveryReaderReadsTheSameCharacters) {
  struct TCase {
    const char* Utf8;
    const char* Written;
    std::size_t Length;
  };
  // Length counts the bytes a reader holds after decoding. A literal string counts one per
  // character, so the escaped "(Plain ...)" is 23. A hex string counts 2 bytes of byte-order mark
  // plus 2 per UTF-16 unit: the euro sign is 2 + 2 = 4, and the surrogate pair is 2 + 4 = 6.
  const TCase cases[] = {
      {"", "()", 0},
      {"Plain (text) \\ with\ttab", "(Plain \\(text\\) \\\\ with\\ttab)", 23},
      {"Caf\xC3\xA9 \xC3\xBF", "(Caf\xE9 \xFF)", 6},
      {"\xE2\x82\xAC", "<FEFF20AC>", 4},                     // the euro sign: 0xA0 in PDFDocEncoding
      {"a\xC2\xA0" "b", "<FEFF006100A00062>", 8},            // no-break space: PDFDocEncoding's euro sign
      {"soft\xC2\xAD", "<FEFF0073006F0066007400AD>", 12},    // soft hyphen: undefined there
      {"a\rb", "<FEFF0061000D0062>", 8},                     // a literal cannot keep a carriage return
      {"a\x7F", "<FEFF0061007F>", 6},
      {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xE6\xBC\xA2\xE5\xAD\x97", "<FEFF0047007200FC00DF0065002020AC00206F225B57>",
       22},
      {"\xF0\x9F\x98\x80", "<FEFFD83DDE00>", 6},  // outside the first plane: a surrogate pair
  };
  for (const TCase& c : cases) {
    TPdfUnicodeText text(c.Utf8);
    EXPECT_EQ(Written(text), c.Written) << c.Utf8;
    EXPECT_EQ(text.StringLength(), c.Length) << c.Utf8;
  }
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
  // Reads four bytes at `at` as an unsigned big-endian number, the byte order ICC profiles use.
  // at() throws instead of reading past the end of a short profile.
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(at))) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(at + 1))) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(at + 2))) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes.at(at + 3)));
}

double Fixed(const std::string& bytes, std::size_t at) {
  // A signed 16.16 fixed-point number: 0x00010000 is 1.0 and 0xFFFF0000 is -1.0.
  return static_cast<std::int32_t>(BigEndian32(bytes, at)) / 65536.0;
}

// The profile read field by field as ICC version 2 lays a profile out;
// whether a colour management module takes it is the validator's test below.
TEST(SrgbProfile, IsAVersion2DisplayProfileOfTheSrgbColours) {
  const std::string profile = SrgbIccProfile();
  ASSERT_GE(profile.size(), 132U);
  // The header's first field is the profile's own size, which must match the bytes returned.
  EXPECT_EQ(BigEndian32(profile, 0), profile.size());
  EXPECT_EQ(profile.size() % 4, 0U);
  EXPECT_EQ(profile.substr(8, 2), std::string("\x02\x10", 2));
  EXPECT_EQ(profile.substr(12, 12), "mntrRGB XYZ ");
  EXPECT_EQ(profile.substr(36, 4), "acsp");
  EXPECT_EQ(profile.substr(68, 12), std::string("\x00\x00\xF6\xD6\x00\x01\x00\x00\x00\x00\xD3\x2D", 12));

  std::map<std::string, std::string> tags;
  // The tag count sits at byte 128, right after the 128-byte header. Entries of 12 bytes
  // (signature, offset, size) follow from 132.
  const std::uint32_t count = BigEndian32(profile, 128);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t entry = 132 + i * 12;
    const std::uint32_t offset = BigEndian32(profile, entry + 4);
    const std::uint32_t size = BigEndian32(profile, entry + 8);
    ASSERT_EQ(offset % 4, 0U);
    // Each tag must start on a four-byte boundary and end inside the profile. Otherwise substr
    // below would take a clipped or misplaced tag.
    ASSERT_LE(offset + size, profile.size());
    tags[profile.substr(entry, 4)] = profile.substr(offset, size);
  }
  for (const char* tag : {"desc", "cprt", "wtpt", "rXYZ", "gXYZ", "bXYZ", "rTRC", "gTRC", "bTRC"}) {
    EXPECT_EQ(tags.count(tag), 1U) << tag;
  }
  EXPECT_EQ(tags["desc"].substr(0, 4), "desc");
  // A desc tag keeps its ASCII length at byte 8 and the text from byte 12. That length counts the
  // terminating NUL, hence the added '\0'.
  EXPECT_EQ(tags["desc"].substr(12, BigEndian32(tags["desc"], 8)), std::string(kSrgbProfileName) + '\0');

  // The primaries under D50 (the Bradford-adapted sRGB values) add up to white.
  const double expected[3][3] = {{0.4361, 0.2225, 0.0139}, {0.3851, 0.7169, 0.0971}, {0.1431, 0.0606, 0.7141}};
  double sum[3] = {0, 0, 0};
  const char* const colorants[] = {"rXYZ", "gXYZ", "bXYZ"};
  for (int c = 0; c < 3; ++c) {
    // An XYZ tag is 20 bytes: signature, four reserved bytes, then X, Y and Z as 16.16 numbers
    // from byte 8.
    ASSERT_EQ(tags[colorants[c]].size(), 20U);
    for (int k = 0; k < 3; ++k) {
      const double value = Fixed(tags[colorants[c]], 8 + 4 * static_cast<std::size_t>(k));
      EXPECT_NEAR(value, expected[c][k], 0.0002) << colorants[c] << " " << k;
      sum[k] += value;
    }
  }
  // Summing the three colourants component by component must give the white point within 0.0003.
  // Otherwise full red, green and blue together would not map to white.
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(sum[k], Fixed(tags["wtpt"], 8 + 4 * static_cast<std::size_t>(k)), 0.0003);

  // One tone curve for the three channels, sampled at every 8-bit value.
  const std::string& curve = tags["rTRC"];
  EXPECT_EQ(curve, tags["gTRC"]);
  EXPECT_EQ(curve, tags["bTRC"]);
  ASSERT_EQ(curve.substr(0, 4), "curv");
  // A curv tag with a count of 256 at byte 8 holds a sampled table of 16-bit entries from byte 12.
  // It is not a single gamma value.
  ASSERT_EQ(BigEndian32(curve, 8), 256U);
  auto entry = [&curve](int i) {
    return static_cast<unsigned>(static_cast<unsigned char>(curve.at(12 + 2 * static_cast<std::size_t>(i)))) << 8 |
           static_cast<unsigned char>(curve.at(13 + 2 * static_cast<std::size_t>(i)));
  };
  EXPECT_EQ(entry(0), 0U);
  EXPECT_EQ(entry(255), 65535U);
  // 10/255 = 0.0392 lies below the sRGB curve's linear threshold. So the entry is 0.0392 / 12.92 *
  // 65535 = 198.9, rounded to 199.
  EXPECT_EQ(entry(10), static_cast<unsigned>(std::lround(10 / 255.0 / 12.92 * 65535)));  // the linear foot
  // 128/255 = 0.502 lies on the power part of the curve: ((0.502 + 0.055) / 1.055)^2.4 = 0.2159.
  EXPECT_NEAR(entry(128) / 65535.0, 0.2158605, 0.00002);
  // Strictly increasing, so no two 8-bit inputs map to the same output.
  for (int i = 1; i < 256; ++i) EXPECT_GT(entry(i), entry(i - 1)) << i;
}

TEST(XmpPacket, EscapesTextsAndLeavesOutWhatIsAbsent) {
  TXmpProperties properties;
  properties.Title = "a < b & c > d\re";
  properties.Keywords = "";
  const std::string packet = XmpPacket(properties);
  // rfind with position 0 can only match at the start, so this checks that the packet begins with
  // this processing instruction.
  EXPECT_EQ(packet.rfind("<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n", 0), 0U);
  // The end marker is exactly 19 characters, and the packet must end with it, with nothing after.
  EXPECT_EQ(packet.substr(packet.size() - 19), "<?xpacket end=\"w\"?>");
  // Markup characters become entities, and the carriage return becomes a character reference.
  EXPECT_NE(packet.find("<rdf:li xml:lang=\"x-default\">a &lt; b &amp; c &gt; d&#xD;e</rdf:li>"), std::string::npos);
  // An empty keyword text is still written, as an empty element.
  EXPECT_NE(packet.find("<pdf:Keywords></pdf:Keywords>"), std::string::npos);
  EXPECT_NE(packet.find("<pdfaid:part>1</pdfaid:part>"), std::string::npos);
  EXPECT_NE(packet.find("<pdfaid:conformance>B</pdfaid:conformance>"), std::string::npos);
  // Properties never set on `properties` leave no element at all in the packet.
  for (const char* absent : {"dc:creator", "dc:description", "xmp:", "pdf:Producer"}) {
    EXPECT_EQ(packet.find(absent), std::string::npos) << absent;
  }
}

TEST(PdfATexts, RefusedWhereXmlOrThePdfALimitsCannotHoldThem) {
  // An empty result means the text is taken. Tab, line feed, carriage return and U+FFFD are all
  // allowed.
  EXPECT_EQ(PdfATextRefusal("tab\tline\nreturn\r \xEF\xBF\xBD"), "");
  EXPECT_EQ(PdfATextRefusal("bell\a"), "holds the control character U+0007, which XMP metadata cannot hold");
  EXPECT_EQ(PdfATextRefusal(std::string("nul\0", 4)),
            "holds the control character U+0000, which XMP metadata cannot hold");
  EXPECT_EQ(PdfATextRefusal("\xEF\xBF\xBF"), "holds the noncharacter U+FFFF, which XMP metadata cannot hold");
  // 65535 bytes as a reader holds the string, not as the file writes it.
  EXPECT_EQ(PdfATextRefusal(std::string(65535, '(')), "");
  EXPECT_EQ(PdfATextRefusal(std::string(65536, 'a')),
            "is too long for PDF/A (65536 bytes as a PDF string, at most 65535)");
  std::string euros;
  // Each euro sign is one UTF-16 unit of 2 bytes. With the 2-byte mark, 32766 of them make 65534
  // bytes, which is taken; one more makes 65536.
  for (int i = 0; i < 32766; ++i) euros += "\xE2\x82\xAC";
  EXPECT_EQ(PdfATextRefusal(euros), "");
  EXPECT_EQ(PdfATextRefusal(euros + "\xE2\x82\xAC"),
            "is too long for PDF/A (65536 bytes as a PDF string, at most 65535)");
}

// A value between "/Key " and the line's end in `text`.
std::string Entry(const std::string& text, const std::string& key) {
  // Only a key at the start of a line matches, so "/Key" inside another value is not found. An
  // absent key gives "".
  const std::size_t at = text.find("\n/" + key + " ");
  if (at == std::string::npos) return "";
  // Skips the newline, the slash, the key and the space.
  const std::size_t start = at + key.size() + 3;
  return text.substr(start, text.find('\n', start) - start);
}

// stoi stops at the first non-digit, so "12 0 R" gives 12.
int ReferencedNumber(const std::string& value) { return std::stoi(value); }

// The XML text of a property element ("<dc:title>...") with its markup removed.
std::string XmpValue(const std::string& packet, const std::string& element) {
  const std::size_t open = packet.find("<" + element + ">");
  // A distinct result for a missing element, so an empty element ("") can be told apart from none.
  if (open == std::string::npos) return "<absent>";
  const std::size_t close = packet.find("</" + element + ">", open);
  std::string inner = packet.substr(open + element.size() + 2, close - open - element.size() - 2);
  const std::size_t li = inner.find("<rdf:li");
  // For language alternatives and lists, the text inside the first rdf:li is returned. Other items
  // are not looked at.
  if (li != std::string::npos) {
    const std::size_t start = inner.find('>', li) + 1;
    inner = inner.substr(start, inner.find("</rdf:li>") - start);
  }
  return inner;
}

class ArchivalDocument : public ::testing::Test {
 protected:
  // A document of one page per frame, its information given as in the converter,
  // with fixed dates that carry an offset.
  std::unique_ptr<TPdfDocument> Make(const std::vector<const TBitmap*>& frames, std::int32_t codePage,
                                     const std::string& title, bool derivedId = false) {
    // All the archival tests here construct documents with true as the last argument. The ordinary
    // document below is made elsewhere and gets none of this material.
    auto document = std::make_unique<TPdfDocument>(false, codePage, true);
    document->SetContentDerivedId(derivedId);
    document->SetInformation("Producer", "Tarnwell", title, "Author", "Subject", "Keywords");
    document->Information()->SetCreationDate(Created());
    for (const TBitmap* frame : frames) {
      TPdfPage* const page = document->AddPage();
      page->SetPageWidth(frame->Width());
      page->SetPageHeight(frame->Height());
      // ImageForBitmap takes ownership, so each page gets its own copy of the frame. The returned
      // name is what the canvas draws, scaled to the full page.
      const std::string name = document->ImageForBitmap(std::make_unique<TBitmap>(*frame));
      document->Canvas()->DrawXObject(0, 0, static_cast<float>(frame->Width()), static_cast<float>(frame->Height()),
                                      name);
      document->FinishPage();
    }
    return document;
  }

  // Fixed dates with a +60 offset, so every date text ends in +01'00'. Two saves made at different
  // moments then still have equal bytes.
  static TDateTime Created() {
    TDateTime date = test::kCreated;
    date.UtcOffsetMinutes = 60;
    return date;
  }
  static TDateTime Modified() {
    TDateTime date = test::kModified;
    date.UtcOffsetMinutes = 60;
    return date;
  }
  static std::string Save(TPdfDocument& document) {
    THeapMemoryStream stream;
    // The second argument is the modification date, which reaches ModDate and xmp:ModifyDate.
    document.WriteToStream(stream, Modified());
    return stream.ReadFromStart(stream.Size());
  }
  // The last trailer, so the search does not depend on what comes before it.
  static std::string Trailer(const std::string& pdf) { return pdf.substr(pdf.rfind("trailer\n")); }
  static std::string FileIdentifier(const std::string& pdf) { return Entry(Trailer(pdf), "ID"); }

  // Every fixture test starts from the same 12 by 10 noisy frame.
  TBitmap frame = test::NoisyBitmap(12, 10, TPixelFormat::pfDevice);
};

TEST_F(ArchivalDocument, HoldsWhatPdfAOneBAsksFor) {
  const auto document = Make({&frame}, 65001, "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xE6\xBC\xA2\xE5\xAD\x97");
  const std::string pdf = Save(*document);
  // Version 1.4, followed by a comment line of four bytes above 127.
  EXPECT_EQ(pdf.substr(0, 15), std::string("%PDF-1.4\n%\xE4\xE5\xE6\xF0\n"));

  // The output intent and its profile.
  const std::string catalog = test_support::ObjectValue(pdf, 1);
  // The whole output intent is matched as written, and the capture is the profile's object number.
  const std::regex intent(
      "/OutputIntents \\[<<\n/Type /OutputIntent\n/S /GTS_PDFA1\n/OutputConditionIdentifier \\(sRGB "
      "IEC61966-2.1\\)\n/Info \\(sRGB IEC61966-2.1\\)\n/DestOutputProfile (\\d+) 0 R\n>> \\]");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(catalog, match, intent)) << catalog;
  const int profile = std::stoi(match[1].str());
  // An RGB profile, so three components.
  EXPECT_EQ(Entry(test_support::ObjectValue(pdf, profile), "N"), "3");
  EXPECT_EQ(test_support::StreamData(pdf, profile), SrgbIccProfile());

  // The metadata: uncompressed, and repeating every information entry.
  const int metadata = ReferencedNumber(Entry(catalog, "Metadata"));
  const std::string metadataDictionary = test_support::ObjectValue(pdf, metadata);
  EXPECT_EQ(Entry(metadataDictionary, "Type"), "/Metadata");
  EXPECT_EQ(Entry(metadataDictionary, "Subtype"), "/XML");
  // The metadata stream must be stored without a filter, so its raw bytes are the packet itself.
  EXPECT_EQ(metadataDictionary.find("/Filter"), std::string::npos);
  const std::string xmp = test_support::RawStreamData(pdf, metadata);
  const std::string info = test_support::ObjectValue(pdf, ReferencedNumber(Entry(Trailer(pdf), "Info")));
  // The title has characters PDFDocEncoding lacks, so the dictionary holds UTF-16 hex while XMP
  // holds the same characters as UTF-8.
  EXPECT_EQ(Entry(info, "Title"), "<FEFF0047007200FC00DF0065002020AC00206F225B57>");
  EXPECT_EQ(XmpValue(xmp, "dc:title"), "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xE6\xBC\xA2\xE5\xAD\x97");
  const std::pair<const char*, const char*> pairs[] = {
      {"Author", "dc:creator"},   {"Subject", "dc:description"}, {"Keywords", "pdf:Keywords"},
      {"Producer", "pdf:Producer"}, {"Creator", "xmp:CreatorTool"}};
  // These values are plain ASCII, so the literal "(text)" in the dictionary equals the XMP text
  // wrapped in parentheses.
  for (const auto& [key, property] : pairs) EXPECT_EQ("(" + XmpValue(xmp, property) + ")", Entry(info, key)) << key;
  EXPECT_EQ(Entry(info, "CreationDate"), "(D:20110314090507+01'00')");
  EXPECT_EQ(XmpValue(xmp, "xmp:CreateDate"), "2011-03-14T09:05:07+01:00");
  EXPECT_EQ(Entry(info, "ModDate"), "(D:20110314090600+01'00')");
  EXPECT_EQ(XmpValue(xmp, "xmp:ModifyDate"), "2011-03-14T09:06:00+01:00");

  // The file identifier: two equal strings of 16 bytes.
  EXPECT_TRUE(std::regex_match(FileIdentifier(pdf), std::regex("\\[(<[0-9A-F]{32}>) \\1 \\]"))) << Trailer(pdf);
}

// Information texts in the document's code page reach both places as the same
// characters, whatever bytes that code page gives them.
TEST_F(ArchivalDocument, InformationKeepsItsCharactersInEveryCodePage) {
  struct TCase {
    std::int32_t CodePage;
    const char* Title;
    const char* InfoText;
    const char* XmpText;
  };
  // The title's bytes are read in the given code page. The 1252 byte 0x80 is the euro sign, so it
  // cannot stay literal. An invalid UTF-8 byte becomes U+FFFD. The carriage return forces hex in
  // the dictionary and a character reference in XMP.
  const TCase cases[] = {
      {1252, "Caf\xE9", "(Caf\xE9)", "Caf\xC3\xA9"},
      {1252, "\x80 5", "<FEFF20AC00200035>", "\xE2\x82\xAC 5"},  // 1252's euro sign, PDFDocEncoding's bullet
      {1252, "a\rb", "<FEFF0061000D0062>", "a&#xD;b"},
      {65001, "\xE6\xBC\xA2", "<FEFF6F22>", "\xE6\xBC\xA2"},
      {65001, "bad \xFF", "<FEFF0062006100640020FFFD>", "bad \xEF\xBF\xBD"},
      {932, "\x8A\xBF", "<FEFF6F22>", "\xE6\xBC\xA2"},  // Shift-JIS
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    const auto document = Make({&frame}, c.CodePage, c.Title);
    const std::string pdf = Save(*document);
    const std::string info = test_support::ObjectValue(pdf, ReferencedNumber(Entry(Trailer(pdf), "Info")));
    EXPECT_EQ(Entry(info, "Title"), c.InfoText);
    const std::string catalog = test_support::ObjectValue(pdf, 1);
    EXPECT_EQ(XmpValue(test_support::RawStreamData(pdf, ReferencedNumber(Entry(catalog, "Metadata"))), "dc:title"),
              c.XmpText);
  }
}

TEST_F(ArchivalDocument, TheIdentifierIsRandomUnlessDerivedFromTheContent) {
  // Both documents are made alike with fixed dates, so only the random identifier can differ.
  const std::string first = Save(*Make({&frame}, 1252, "Same"));
  const std::string second = Save(*Make({&frame}, 1252, "Same"));
  EXPECT_NE(FileIdentifier(first), FileIdentifier(second));
  // Everything before the trailer is byte-equal, so the identifier is the only difference.
  EXPECT_EQ(first.substr(0, first.rfind("trailer\n")), second.substr(0, second.rfind("trailer\n")));

  // Derived: the same document gives the same file, its identifier the digest of
  // every byte before the trailer; any other pixel gives another.
  const std::string derived = Save(*Make({&frame}, 1252, "Same", true));
  // With a content-derived identifier, two saves of the same document give the same file down to
  // the last byte.
  EXPECT_EQ(Save(*Make({&frame}, 1252, "Same", true)), derived);
  const std::size_t trailer = derived.rfind("trailer\n");
  // The MD5 of exactly the bytes before the last trailer.
  TMd5 again;
  again.Update(derived.data(), trailer);
  const std::string digest = HexStringOf(again.Finish());
  // Written as "[<HEX> <HEX> ]", the same digest twice.
  EXPECT_EQ(FileIdentifier(derived), "[" + digest + " " + digest + " ]");
  TBitmap other = frame;
  // One pixel's change alters the image stream, and so the digest and the identifier.
  other.SetPixelColor(3, 4, {1, 2, 3});
  EXPECT_NE(FileIdentifier(Save(*Make({&other}, 1252, "Same", true))), FileIdentifier(derived));
}

// Without the flag none of it is written, whatever else was asked.
TEST(OrdinaryDocument, HasNoneOfTheArchivalMaterial) {
  const TBitmap frame = test::NoisyBitmap(12, 10, TPixelFormat::pfDevice);
  auto document = test::ConverterDocument({&frame});
  // Asking for a content-derived identifier adds no /ID here.
  document->SetContentDerivedId(true);
  const std::string pdf = test::SaveToString(*document);
  EXPECT_EQ(pdf.substr(0, 9), "%PDF-1.3\n");
  for (const char* absent : {"/ID", "/Metadata", "/OutputIntents", "/MarkInfo"}) {
    EXPECT_EQ(pdf.find(absent), std::string::npos) << absent;
  }
  // The creation date is written without an offset.
  EXPECT_NE(pdf.find("/CreationDate (D:20110314090507)\n"), std::string::npos);
}

TEST_F(ArchivalDocument, RefusedInformationChangesNothing) {
  TPdfDocument document(false, 1252, true);
  // The object count before the refused call. A refusal must not add objects or replace the
  // information dictionary.
  const int objects = document.Xref().EntryCount();
  TPdfDictionary* const info = document.Information()->Data();
  try {
    document.SetInformation("P", "C", "T", "A\a", "S", "K");
    ADD_FAILURE() << "a control character was taken";
  } catch (const EPdfInvalidValue& e) {
    // The message names the refused field (the fourth argument, the Author) and the character.
    EXPECT_STREQ(e.what(), "SetInformation: the Author holds the control character U+0007, which XMP metadata cannot hold");
  }
  EXPECT_EQ(document.Xref().EntryCount(), objects);
  EXPECT_EQ(document.Information()->Data(), info);
  // A 65536-byte title is refused in the same way, and again adds no objects.
  EXPECT_THROW(document.SetInformation("P", "C", std::string(65536, 't'), "A", "S", "K"), EPdfInvalidValue);
  EXPECT_EQ(document.Xref().EntryCount(), objects);
}

// Entries that reached the information dictionary by other ways than
// SetInformation are checked and made alike as the document is saved.
TEST_F(ArchivalDocument, TheSaveChecksTheInformationHoweverItGotThere) {
  // The directly set CreationDate has no offset, so at save time it takes Berlin's offset for 14
  // July: +02'00'.
  const TTimeZone berlin("CET-1CEST,M3.5.0,M10.5.0/3");
  {
    const auto document = Make({&frame}, 1252, "T");
    // SetText bypasses SetInformation's checks. At save time, the 1252 byte 0x80 still becomes the
    // euro sign in hex.
    document->Information()->Data()->SetText("Title", "\x80uro");
    document->Information()->Data()->SetText("CreationDate", "D:20110714090507");
    const std::string pdf = Save(*document);
    const std::string info = test_support::ObjectValue(pdf, ReferencedNumber(Entry(Trailer(pdf), "Info")));
    EXPECT_EQ(Entry(info, "Title"), "<FEFF20AC00750072006F>");
    EXPECT_EQ(Entry(info, "CreationDate"), "(D:20110714090507+02'00')");
  }
  const std::pair<std::pair<const char*, const char*>, const char*> refused[] = {
      {{"Subject", "\x01"}, "WriteToStream: PDF/A: the Subject holds the control character U+0001, which XMP metadata cannot hold"},
      {{"CreationDate", "yesterday"}, "WriteToStream: PDF/A: the CreationDate is not a date"},
  };
  // Each refusal is raised by WriteToStream before any byte is written, so the stream stays empty.
  for (const auto& [entry, message] : refused) {
    const auto document = Make({&frame}, 1252, "T");
    document->Information()->Data()->SetText(entry.first, entry.second);
    THeapMemoryStream stream;
    try {
      document->WriteToStream(stream, Modified());
      ADD_FAILURE() << entry.first << " was written";
    } catch (const EPdfInvalidValue& e) {
      EXPECT_STREQ(e.what(), message);
    }
    EXPECT_EQ(stream.Size(), 0U);
  }
}

// Every kind of image the engine makes, in a file the validator and qpdf check.
TEST_F(ArchivalDocument, EveryKindOfImagePassesTheValidator) {
  const test_support::TTempFolder folder;
  auto document = std::make_unique<TPdfDocument>(false, 1252, true);
  document->SetInformation("Producer", "Tarnwell", "", "", "", "");
  // One pixel of the mask is set, and the bitmaps are 12 by 10 like the frame.
  TBitmap mask(12, 10, TPixelFormat::pf1bit);
  mask.SetPixelColor(2, 3, {255, 255, 255});
  const TBitmap few = test::NoisyBitmap(12, 10, TPixelFormat::pf4bit);
  struct TPicture {
    const TBitmap* Bitmap;
    const TBitmap* Mask;
    bool Indexed;
  };
  // Four pictures: RGB, RGB with mask, indexed, and indexed with mask.
  for (const TPicture& picture : {TPicture{&frame, nullptr, false}, TPicture{&frame, &mask, false},
                                  TPicture{&few, nullptr, true}, TPicture{&few, &mask, true}}) {
    TPdfPage* const page = document->AddPage();
    page->SetPageWidth(12);
    page->SetPageHeight(10);
    const std::string name = document->ImageForBitmap(
        std::make_unique<TBitmap>(*picture.Bitmap), picture.Mask ? std::make_unique<TBitmap>(*picture.Mask) : nullptr,
        picture.Indexed);
    document->Canvas()->DrawXObject(0, 0, 12, 10, name);
  }
  const std::string path = folder.File("images.pdf");
  document->SaveToFile(path);
  const std::string pdf = test_support::ReadFileBytes(path);
  // Both the masked and the indexed forms must really be in the file, or the validator's verdict
  // would not cover them.
  ASSERT_NE(pdf.find("/Mask "), std::string::npos);
  ASSERT_NE(pdf.find("/Indexed "), std::string::npos);
  const test_support::TPdfAVerdict verdict = test_support::ValidatePdfA1b(path);
  EXPECT_TRUE(verdict.Valid) << verdict.Report;
  std::string report;
  EXPECT_TRUE(test_support::QpdfCheckClean(path, &report)) << report;
}

}  // namespace
}  // namespace tarnwell::pdf

namespace tarnwell::pdf {
namespace {

// No array of an archival document holds more than PDF/A-1's 8191 items, however
// many pages it has: past 8190 pages the page tree grows a level, and past 8191
// more another node takes the pages. Counts and order stay right for every reader.
TEST(ArchivalPageTree, KeepsEveryArrayWithinPdfAsLimit) {
  // 16384 pages, enough to need more than one extra node in the page tree.
  constexpr int kPages = 8190 + 8191 + 3;
  const test_support::TTempFolder folder;
  TPdfDocument document(false, 1252, true);
  document.SetInformation("Producer", "Tarnwell", "Many pages", "", "", "");
  TBitmap pixel(1, 1, TPixelFormat::pf24bit);
  for (int i = 0; i < kPages; ++i) {
    TPdfPage* const page = document.AddPage();
    // Widths cycle through 1 to 7, so a page read back at the wrong place shows the wrong width.
    page->SetPageWidth(1 + i % 7);
    page->SetPageHeight(1);
    const std::string name = document.ImageForBitmap(pixel);
    document.Canvas()->DrawXObject(0, 0, 1, 1, name);
    document.FinishPage();
  }
  const std::string path = folder.File("many.pdf");
  document.SaveToFile(path);

  const std::string pdf = test_support::ReadFileBytes(path);
  std::vector<int> kids;
  // Counts the references in each Kids array, in file order. Only indirect references put an R
  // between the bracket and the closing ']'.
  for (std::size_t at = pdf.find("/Kids ["); at != std::string::npos; at = pdf.find("/Kids [", at + 1)) {
    const std::string items = pdf.substr(at, pdf.find(']', at) - at);
    kids.push_back(static_cast<int>(std::count(items.begin(), items.end(), 'R')));
  }
  // Four Kids arrays with 8191, 2, 8191 and 3 references: none is over 8191, and the page counts
  // add up to 8190 + 8191 + 3.
  EXPECT_EQ(kids, (std::vector<int>{8191, 2, 8191, 3}));
  std::string report;
  EXPECT_TRUE(test_support::QpdfCheckClean(path, &report)) << report;
  const std::vector<test_support::TPageSize> sizes = test_support::PageSizes(path);
  ASSERT_EQ(sizes.size(), static_cast<std::size_t>(kPages));
  // Pages on both sides of each boundary: the 8190th and 8191st pages, the end of the next 8191 at
  // index 16380, and the last page.
  for (const int page : {0, 8189, 8190, 8191, 16380, 16381, kPages - 1}) {
    EXPECT_EQ(sizes[static_cast<std::size_t>(page)].Width, 1 + page % 7) << page;
  }
  const test_support::TPdfAVerdict verdict = test_support::ValidatePdfA1b(path);
  EXPECT_TRUE(verdict.Valid) << verdict.Report;
}

}  // namespace
}  // namespace tarnwell::pdf
