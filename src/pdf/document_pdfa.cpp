// The archival (PDF/A-1b) material of a document: output intent, information
// entries, XMP metadata and file identifier.
#include <memory>
#include <string>
#include <utility>

#include "pdf/document.h"
#include "pdf/errors.h"
#include "pdf/file_identifier.h"
#include "pdf/pdfa.h"
#include "pdf/srgb_profile.h"
#include "pdf/unicode_text.h"
#include "pdf/xmp_metadata.h"
#include "platform/codepage.h"

namespace tarnwell::pdf {

namespace {

// The information entries that carry texts, and the date entries.
constexpr const char* kTextEntries[] = {"Title", "Author", "Subject", "Keywords", "Producer", "Creator"};
constexpr const char* kDateEntries[] = {"CreationDate", "ModDate"};

[[noreturn]] void Refuse(const std::string& problem) {
  throw EPdfInvalidValue("WriteToStream: PDF/A: " + problem);
}

// Whether a literal string of these bytes reads as the same characters in every
// reader: printable ASCII only.
bool PlainAscii(std::string_view bytes) {
  for (const char c : bytes) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

}  // namespace

std::string PdfATextRefusal(std::string_view utf8) {
  std::string refusal = XmpTextRefusal(utf8);
  if (!refusal.empty()) return refusal;
  const std::size_t length = TPdfUnicodeText(std::string(utf8)).StringLength();
  if (length > kPdfAMaxStringLength) {
    return "is too long for PDF/A (" + std::to_string(length) + " bytes as a PDF string, at most " +
           std::to_string(kPdfAMaxStringLength) + ")";
  }
  return {};
}

void TPdfDocument::AddArchiveMaterial() {
  TPdfStream* const profile = CreateStream();
  profile->Attributes().SetInteger("N", 3);
  profile->Writer().AppendText(SrgbIccProfile());

  auto intent = std::make_unique<TPdfDictionary>(xref_.get());
  intent->SetName("Type", "OutputIntent");
  intent->SetName("S", "GTS_PDFA1");
  intent->SetText("OutputConditionIdentifier", kSrgbProfileName);
  intent->SetText("Info", kSrgbProfileName);
  intent->SetValue("DestOutputProfile", profile);
  auto intents = std::make_unique<TPdfArray>(xref_.get());
  intents->Add(std::move(intent));
  catalog_->Data()->Set("OutputIntents", std::move(intents));
}

void TPdfDocument::CompleteArchiveMaterial() {
  if (xref_->EntryCount() > kPdfAMaxObjects) {
    // The metadata stream is one more.
    Refuse("more than " + std::to_string(kPdfAMaxObjects) + " objects");
  }
  TPdfDictionary& info = *Information()->Data();
  TXmpProperties xmp;
  std::optional<std::string>* const textProperties[] = {&xmp.Title,    &xmp.Author,   &xmp.Subject,
                                                       &xmp.Keywords, &xmp.Producer, &xmp.CreatorTool};
  for (std::size_t i = 0; i < std::size(kTextEntries); ++i) {
    const char* const key = kTextEntries[i];
    TPdfObject* const value = info.FindValue(key);
    if (value == nullptr) continue;
    std::string utf8;
    if (auto* const unicode = dynamic_cast<TPdfUnicodeText*>(value)) {
      // Both places get the same characters: invalid sequences as U+FFFD.
      unicode->Value = platform::Utf16ToUtf8(platform::Utf8ToUtf16(unicode->Value));
      utf8 = unicode->Value;
    } else if (const auto* const text = dynamic_cast<const TPdfText*>(value);
               text != nullptr && dynamic_cast<const TPdfName*>(value) == nullptr) {
      utf8 = platform::ToUtf8(text->Value, codePage_);
      // A literal of other bytes than printable ASCII is read differently by
      // different readers (and by the validator): keep the characters instead.
      if (!PlainAscii(text->Value)) info.Set(key, std::make_unique<TPdfUnicodeText>(utf8));
    } else {
      Refuse(std::string("the ") + key + " is not a text");
    }
    const std::string refusal = PdfATextRefusal(utf8);
    if (!refusal.empty()) Refuse(std::string("the ") + key + " " + refusal);
    *textProperties[i] = std::move(utf8);
  }
  std::optional<TDateTime>* const dateProperties[] = {&xmp.CreateDate, &xmp.ModifyDate};
  for (std::size_t i = 0; i < std::size(kDateEntries); ++i) {
    const char* const key = kDateEntries[i];
    if (!info.Contains(key)) continue;
    TPdfText* const text = info.FindText(key);
    TDateTime date;
    try {
      if (text == nullptr) throw EConvertError("not a text");
      date = WithLocalOffset(PdfTextToZonedDate(text->Value));
    } catch (const EConvertError&) {
      Refuse(std::string("the ") + key + " is not a date");
    }
    // Both places name the same instant with the same offset.
    text->Value = DateToZonedPdfText(date);
    *dateProperties[i] = date;
  }

  // Made anew at every save, so that it repeats the entries as they are now.
  auto metadata = std::make_unique<TPdfStream>(xref_.get(), false, codePage_);
  metadata->Attributes().SetName("Type", "Metadata");
  metadata->Attributes().SetName("Subtype", "XML");
  metadata->Writer().AppendText(XmpPacket(xmp));
  catalog_->Data()->SetValue("Metadata", xref_->Register(std::move(metadata)));

  if (!contentDerivedId_) SetFileIdentifier(HexStringOf(RandomFileIdentifier()));
}

void TPdfDocument::SetFileIdentifier(const std::string& hexString) {
  auto identifier = std::make_unique<TPdfArray>(xref_.get());
  identifier->Add(std::make_unique<TPdfRawText>(hexString));
  identifier->Add(std::make_unique<TPdfRawText>(hexString));
  trailer_->Attributes().Set("ID", std::move(identifier));
}

}  // namespace tarnwell::pdf
