// Object kinds: the exact bytes of each, containers' ownership rules, streams.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "pdf/containers.h"
#include "pdf/errors.h"
#include "pdf/stream_object.h"
#include "pdf/writer.h"
#include "pdf/xref.h"
#include "pdf_inspect.h"

namespace tarnwell::pdf {
namespace {

// Writes only the object's value through a writer on the given code page (1252 unless a test
// passes another), then flushes so that reading the stream back sees every byte the writer took.
std::string WrittenTo(TPdfObject& object, std::uint32_t codePage = 1252) {
  THeapMemoryStream target;
  TPdfWrite writer(target, codePage);
  object.WriteTo(writer);
  writer.Flush();
  return target.ReadFromStart(target.Size());
}

// Unlike WrittenTo, this frames the value as "N 0 obj ... endobj", which only a registered object
// can do (see WriteObjectOnDirectRaisesAndWritesNothing).
std::string WrittenObject(TPdfObject& object) {
  THeapMemoryStream target;
  TPdfWrite writer(target, 1252);
  object.WriteObject(writer);
  writer.Flush();
  return target.ReadFromStart(target.Size());
}

// Every item, the last included, is followed by a space; an empty array has no items and so no
// space: "[]".
TEST(Arrays, ItemsEachFollowedBySpace) {
  EXPECT_EQ(WrittenTo(*TPdfArray::CreateFromIntegers(nullptr, {5})), "[5 ]");
  EXPECT_EQ(WrittenTo(*TPdfArray::CreateFromIntegers(nullptr, {0, 0, 612, 792})), "[0 0 612 792 ]");
  EXPECT_EQ(WrittenTo(*TPdfArray::CreateFromNames(nullptr, {"PDF", "Text", "ImageC"})), "[/PDF /Text /ImageC ]");
  TPdfArray empty;
  EXPECT_EQ(WrittenTo(empty), "[]");
  EXPECT_EQ(empty.Count(), 0);
}

TEST(Arrays, SameDirectObjectAddedTwiceIsOneItem) {
  TPdfArray array;
  auto number = std::make_unique<TPdfNumber>(7);
  TPdfNumber* const raw = number.get();
  EXPECT_EQ(array.Add(std::make_unique<TPdfNumber>(1)), 0);
  EXPECT_EQ(array.Add(std::move(number)), 1);
  // raw points at the number already moved in at index 1, so Add finds it and returns that index
  // instead of adding it again; the count stays 2.
  EXPECT_EQ(array.Add(raw), 1);
  EXPECT_EQ(array.Count(), 2);
  EXPECT_EQ(WrittenTo(array), "[1 7 ]");
  // A direct object owned elsewhere cannot be taken by pointer.
  TPdfNumber foreign(3);
  EXPECT_THROW(array.Add(&foreign), EPdfInvalidValue);
}

// Name lookup is case-sensitive, and RemoveName reports false once no such name is left.
TEST(Arrays, FindAndRemoveNames) {
  auto array = TPdfArray::CreateFromNames(nullptr, {"A", "FlateDecode", "B"});
  ASSERT_NE(array->FindName("FlateDecode"), nullptr);
  EXPECT_EQ(array->FindName("flatedecode"), nullptr);
  EXPECT_TRUE(array->RemoveName("FlateDecode"));
  EXPECT_FALSE(array->RemoveName("FlateDecode"));
  EXPECT_EQ(WrittenTo(*array), "[/A /B ]");
}

// A registry with objects 1..12 registered, so that number 12 exists.
class RegisteredObjects : public testing::Test {
 protected:
  // Eleven nulls take numbers 1 to 11, so the dictionary registered next gets 12; the registry
  // owns it and twelve only points at it.
  void SetUp() override {
    for (int i = 1; i <= 11; ++i) xref.AddObject(std::make_unique<TPdfNull>());
    twelve = xref.Register(std::make_unique<TPdfDictionary>(&xref));
  }
  TPdfXref xref;
  TPdfDictionary* twelve = nullptr;
};

TEST_F(RegisteredObjects, ContainersWriteReferencesAndResolveThem) {
  EXPECT_EQ(twelve->ObjectNumber(), 12);
  TPdfArray array(&xref);
  array.Add(twelve);
  // An indirect object may be added any number of times, since each item is only a reference; the
  // direct number in SameDirectObjectAddedTwiceIsOneItem was not.
  EXPECT_EQ(array.Add(twelve), 1);  // a second reference: references are not the object itself
  TPdfDictionary dictionary(&xref);
  dictionary.SetValue("Ref", twelve);
  EXPECT_EQ(WrittenTo(array), "[12 0 R 12 0 R ]");
  EXPECT_EQ(WrittenTo(dictionary), "<<\n/Ref 12 0 R\n>>");
  // Writing an indirect object's value gives its reference, not its contents.
  EXPECT_EQ(WrittenTo(*twelve), "12 0 R");
  EXPECT_EQ(array.Item(0), twelve);
  EXPECT_EQ(dictionary.FindDictionary("Ref"), twelve);
  // With no registry to look the reference up in, Item cannot resolve it and gives nullptr.
  TPdfArray orphan(nullptr);
  orphan.Add(twelve);
  EXPECT_EQ(orphan.Item(0), nullptr);
}

TEST_F(RegisteredObjects, WriteObjectFramesTheValue) {
  auto* const seven = xref.ObjectByNumber(7);
  ASSERT_NE(seven, nullptr);
  // Object 7 is one of the nulls added in SetUp.
  EXPECT_EQ(WrittenObject(*seven), "7 0 obj\nnull\nendobj\n");
  EXPECT_EQ(WrittenObject(*twelve), "12 0 obj\n<<\n>>\nendobj\n");
}

// After both refusals the registry still holds 13 entries for the 12 objects, and number 0 gives
// no object.
TEST_F(RegisteredObjects, RegistryRefusesNullAndRegisteredObjects) {
  EXPECT_THROW(xref.AddObject(nullptr), EPdfInvalidOperation);
  auto reference = std::make_unique<TPdfVirtualObject>(3);
  try {
    xref.AddObject(std::move(reference));
    ADD_FAILURE();
  } catch (const EPdfInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "AddObject");
  }
  EXPECT_EQ(xref.EntryCount(), 13);
  EXPECT_EQ(xref.ObjectByNumber(0), nullptr);
  EXPECT_EQ(xref.ObjectByNumber(13), nullptr);
}

// A direct object has no number, so WriteObject throws before any byte reaches the writer, as the
// output position of 0 shows.
TEST(Objects, WriteObjectOnDirectRaisesAndWritesNothing) {
  TPdfDictionary direct;
  THeapMemoryStream target;
  TPdfWrite writer(target, 1252);
  try {
    direct.WriteObject(writer);
    ADD_FAILURE();
  } catch (const EPdfInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "WriteValueTo");
  }
  EXPECT_EQ(writer.OutputPosition(), 0u);
}

// Setting a key that exists removes the old entry and appends the new one: Type moves after Title.
// Removing an absent key does nothing, and keys are case-sensitive.
TEST(Dictionaries, InsertionOrderAndReplaceMovesToEnd) {
  TPdfDictionary dictionary;
  EXPECT_EQ(WrittenTo(dictionary), "<<\n>>");
  dictionary.SetName("Type", "Catalog");
  dictionary.SetInteger("Pages", 3);
  dictionary.SetText("Title", "x");
  dictionary.SetInteger("Type", 1);
  EXPECT_EQ(WrittenTo(dictionary), "<<\n/Pages 3\n/Title (x)\n/Type 1\n>>");
  EXPECT_EQ(dictionary.ElementCount(), 3);
  dictionary.RemoveKey("Pages");
  dictionary.RemoveKey("Absent");
  auto inner = std::make_unique<TPdfDictionary>();
  inner->SetName("K", "V");
  dictionary.Set("Inner", std::move(inner));
  EXPECT_EQ(WrittenTo(dictionary), "<<\n/Title (x)\n/Type 1\n/Inner <<\n/K /V\n>>\n>>");
  EXPECT_EQ(dictionary.FindNumber("Type")->Value, 1);
  EXPECT_EQ(dictionary.FindValue("type"), nullptr);
  // Type now holds a number, not a name, so there is no type name to report.
  EXPECT_EQ(dictionary.TypeName(), "");
}

// An owning null and a raw null are refused alike, and the dictionary stays empty.
TEST(Dictionaries, NullValueIsRefused) {
  TPdfDictionary dictionary;
  try {
    dictionary.SetValue("Key", std::unique_ptr<TPdfObject>());
    ADD_FAILURE();
  } catch (const EPdfInvalidValue& e) {
    EXPECT_STREQ(e.what(), "TPdfDictionaryElement");
  }
  EXPECT_THROW(dictionary.SetValue("Key", static_cast<TPdfObject*>(nullptr)), EPdfInvalidValue);
  EXPECT_EQ(dictionary.ElementCount(), 0);
}

TEST(Scalars, NamesNumbersRealsNullRaw) {
  TPdfName name("A#B/C");
  // '#' and '/' cannot stand in a name, so each is written as '#' and its two hex digits.
  EXPECT_EQ(WrittenTo(name), "/A#23B#2FC");
  TPdfNumber number(-42);
  EXPECT_EQ(WrittenTo(number), "-42");
  TPdfReal real(2.5);
  EXPECT_EQ(WrittenTo(real), "2.5");
  TPdfNull null;
  EXPECT_EQ(WrittenTo(null), "null");
  TPdfRawText raw("%PDF-1.3\n");
  EXPECT_EQ(WrittenTo(raw), "%PDF-1.3\n");
}

struct TextCase {
  const char* name;
  std::uint32_t code_page;
  std::string value;
  std::string written;
};
class TextTest : public testing::TestWithParam<TextCase> {};
// The writer's code page decides whether the text is written as a literal string or as UTF-16 hex
// with a FEFF mark.
TEST_P(TextTest, LiteralOrUtf16ByWriterCodePage) {
  TPdfText text(GetParam().value);
  EXPECT_EQ(WrittenTo(text, GetParam().code_page), GetParam().written);
}
// On 1252 parentheses and backslashes are escaped, a carriage return is dropped and text ends at
// the first zero byte; on 932 a lead byte switches to UTF-16 while a lone 0xA0 does not; on 65001
// any non-ASCII byte does, with an invalid byte as FFFD and a character above FFFF as a surrogate
// pair.
INSTANTIATE_TEST_SUITE_P(
    Table, TextTest,
    testing::Values(
        TextCase{"Escapes", 1252, "a(b)c\\d\re", "(a\\(b\\)c\\\\de)"},
        TextCase{"CutAtNul", 1252, std::string("ab\0cd", 5), "(ab)"},
        TextCase{"Empty", 1252, "", "()"},
        TextCase{"HighBytesStayOnSingleByte", 1252, "caf\xE9", "(caf\xE9)"},
        TextCase{"AsciiOnDoubleByte", 932, "plain", "(plain)"},
        TextCase{"LeadByteOnDoubleByte", 932, "\x93\xFA\x96\x7B", "<FEFF65E5672C>"},
        TextCase{"TrailByteAloneIsNoLead", 932, "\xA0", "(\xA0)"},
        TextCase{"Utf8NonAscii", 65001, "caf\xC3\xA9", "<FEFF006300610066" "00E9>"},
        TextCase{"Utf8Ascii", 65001, "cafe", "(cafe)"},
        TextCase{"Utf8Invalid", 65001, "a\xFF" "b", "<FEFF0061FFFD0062>"},
        TextCase{"Utf8Astral", 65001, "\xF0\x9F\x98\x80", "<FEFFD83DDE00>"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// UTF-8 text is written as a Windows-1252 literal only when every character has a byte there;
// otherwise the whole text goes UTF-16.
TEST(Texts, Utf8TextFitsWindows1252OrGoesUtf16) {
  TPdfTextUTF8 latin("caf\xC3\xA9");
  EXPECT_EQ(WrittenTo(latin), "(caf\xE9)");
  TPdfTextUTF8 euro("\xE2\x82\xAC");  // U+20AC: above U+00FF
  EXPECT_EQ(WrittenTo(euro), "<FEFF20AC>");
  TPdfTextUTF8 c1("\xC2\x80");  // U+0080: a position Windows-1252 gives to another character
  EXPECT_EQ(WrittenTo(c1), "<FEFF0080>");
  TPdfTextUTF8 unassigned("\xC2\x81");  // U+0081 is one of the five it leaves alone
  EXPECT_EQ(WrittenTo(unassigned), "(\x81)");
  // TPdfTextString converts from its code page into UTF-8 in Value, so 0x80 on 1252 becomes U+20AC
  // and is then written as UTF-16.
  TPdfTextString ansi("\x80", 1252);
  EXPECT_EQ(ansi.Value, "\xE2\x82\xAC");
  EXPECT_EQ(WrittenTo(ansi), "<FEFF20AC>");
}

// Stream data of a given length through a registered stream.
std::string StreamObject(std::size_t length, bool compress, std::string* data = nullptr) {
  // A fresh registry makes the stream object 1; the data cycles through the letters A to G, so its
  // length alone decides what is written.
  TPdfXref xref;
  auto* const stream = xref.Register(std::make_unique<TPdfStream>(&xref, compress, 1252));
  std::string bytes;
  for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>('A' + i % 7);
  stream->Writer().AppendText(bytes);
  if (data != nullptr) *data = bytes;
  return WrittenObject(*stream);
}

// With compression on, 99 bytes are still written as they are, with no /Filter.
TEST(Streams, NinetyNineBytesStayPlainWithoutFilter) {
  std::string data;
  const std::string written = StreamObject(99, true, &data);
  EXPECT_EQ(written, "1 0 obj\n<<\n/Length 99\n>>\nstream\n" + data + "\nendstream\nendobj\n");
}

TEST(Streams, HundredBytesAreDeflatedWithFilter) {
  std::string data;
  const std::string written = StreamObject(100, true, &data);
  // StreamData inflates the stream, so it gives back the 100 bytes written, while /Length counts
  // the compressed bytes.
  EXPECT_EQ(test_support::StreamData(written, 1), data);
  const std::string raw = test_support::RawStreamData(written, 1);
  EXPECT_EQ(test_support::ObjectValue(written, 1),
            "<<\n/Length " + std::to_string(raw.size()) + "\n/Filter [/FlateDecode ]\n>>");
}

// Compression off keeps even 500 bytes plain, well past the 100 at which an on stream deflates.
TEST(Streams, CompressionOffKeepsNoFilter) {
  std::string data;
  const std::string written = StreamObject(500, false, &data);
  EXPECT_EQ(written, "1 0 obj\n<<\n/Length 500\n>>\nstream\n" + data + "\nendstream\nendobj\n");
}

}  // namespace
}  // namespace tarnwell::pdf
