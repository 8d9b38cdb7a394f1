// Creating and freeing a document, its structure, pages, catalog and information.
#include "pdf/document.h"

#include <climits>
#include <cmath>

#include "pdf/errors.h"
#include "pdf/pdfa.h"
#include "pdf/unicode_text.h"
#include "platform/codepage.h"

namespace tarnwell::pdf {

namespace {

constexpr std::string_view kHeader13 = "%PDF-1.3\n";
constexpr std::string_view kHeader14 = "%PDF-1.4\n%\xE4\xE5\xE6\xF0\n";

constexpr TPaperDimensions kPaperSizes[] = {{595, 842}, {419, 595}, {842, 1190}, {612, 792}, {612, 1008}};

}  // namespace

TPaperDimensions PaperDimensions(TPaperSize size) {
  const auto index = static_cast<std::size_t>(size);
  return index < std::size(kPaperSizes) ? kPaperSizes[index] : TPaperDimensions{};
}

TPdfDocument::TPdfDocument(bool useOutlines, std::int32_t codePage, bool pdfA)
    : useOutlines_(useOutlines),
      pdfA_(pdfA),
      codePage_(codePage != 0 ? static_cast<std::uint32_t>(codePage) : platform::AnsiCodePage()) {
  SetDefaultPaperSize(TPaperSize::A4);
  canvas_ = std::make_unique<TPdfCanvas>(*this);
  StartNewDocument();
}

TPdfDocument::~TPdfDocument() {
  // Work still queued is dropped with its data; the workers' own items own their
  // data too, so nothing they touch goes away under them. Stop them first anyway,
  // so no thread outlives the document.
  deflatePool_.reset();
  ReleaseStructure();
}

void TPdfDocument::SetBackgroundCompression(bool enabled) {
  if (!enabled) SetDeflatePool(nullptr);
  backgroundCompression_ = enabled;
}

void TPdfDocument::SetDeflatePool(std::unique_ptr<TDeflatePool> pool) {
  if (deflatePool_) {
    // The results handed out must all arrive: run what waits, then let the
    // destructor join the workers after their last item.
    deflatePool_->RunQueued();
  }
  deflatePool_ = std::move(pool);
  backgroundCompression_ = deflatePool_ != nullptr;
}

void TPdfDocument::StartNewDocument() {
  ReleaseStructure();
  xref_ = std::make_unique<TPdfXref>();
  header_ = std::make_unique<TPdfRawText>(std::string(pdfA_ ? kHeader14 : kHeader13));
  trailer_ = std::make_unique<TPdfTrailer>(xref_.get());

  auto* const catalog_dictionary = xref_->Register(std::make_unique<TPdfDictionary>(xref_.get()));
  catalog_dictionary->SetName("Type", "Catalog");
  trailer_->Attributes().SetValue("Root", catalog_dictionary);
  auto catalog = std::make_unique<TPdfCatalog>();
  catalog->BindDictionary(catalog_dictionary);
  catalog_ = catalog.get();
  wrappers_.push_back(std::move(catalog));
  catalog_->SetPageLayout(0);

  CreateInformation();
  info_->SetCreationDate(TDateTime::Now());

  rootPages_ = AddPagesNode();
  catalog_->SetPages(rootPages_);

  if (pdfA_) AddArchiveMaterial();
}

void TPdfDocument::ReleaseStructure() {
  if (!xref_) return;
  otherXObjectNames_.clear();
  xobjects_.clear();
  fonts_.clear();
  while (!wrappers_.empty()) wrappers_.pop_back();
  catalog_ = nullptr;
  info_ = nullptr;
  rootPages_ = nullptr;
  overflowPages_ = nullptr;
  pageNodes_.clear();
  if (canvas_) canvas_->SetPage(nullptr);
  xref_.reset();
  header_.reset();
  trailer_.reset();
}

TPdfInfo* TPdfDocument::AddInfoWrapper(TPdfDictionary* dictionary) {
  auto info = std::make_unique<TPdfInfo>();
  info->BindDictionary(dictionary);
  info->SetZonedDates(pdfA_);
  info_ = info.get();
  wrappers_.push_back(std::move(info));
  return info_;
}

void TPdfDocument::CreateInformation() {
  auto* const dictionary = xref_->Register(std::make_unique<TPdfDictionary>(xref_.get()));
  dictionary->SetText("Producer", "apu");
  trailer_->Attributes().SetValue("Info", dictionary);
  AddInfoWrapper(dictionary);
}

TPdfInfo* TPdfDocument::Information() {
  if (info_ == nullptr) CreateInformation();
  return info_;
}

void TPdfDocument::SetInformation(const std::string& producer, const std::string& creator,
                                  const std::string& title, const std::string& author,
                                  const std::string& subject, const std::string& keywords) {
  const std::pair<const char*, const std::string*> entries[] = {
      {"Producer", &producer}, {"Creator", &creator},   {"Title", &title},
      {"Author", &author},     {"Subject", &subject}, {"Keywords", &keywords}};
  auto dictionary = std::make_unique<TPdfDictionary>(xref_.get());
  for (const auto& [key, text] : entries) {
    if (!pdfA_) {
      dictionary->SetText(key, *text);
      continue;
    }
    // Archival documents keep the characters, whatever reads them.
    std::string utf8 = platform::ToUtf8(*text, codePage_);
    const std::string refusal = PdfATextRefusal(utf8);
    if (!refusal.empty()) throw EPdfInvalidValue(std::string("SetInformation: the ") + key + " " + refusal);
    dictionary->Set(key, std::make_unique<TPdfUnicodeText>(std::move(utf8)));
  }
  TPdfDictionary* const registered = xref_->Register(std::move(dictionary));
  trailer_->Attributes().SetValue("Info", registered);
  TPdfInfo* const info = AddInfoWrapper(registered);
  if (dates_.Mode == TDateMode::Fixed) info->SetCreationDate(dates_.Moment);
}

void TPdfDocument::SetDates(const TDocumentDates& dates) {
  dates_ = dates;
  if (dates.Mode == TDateMode::Clock) return;
  for (const auto& wrapper : wrappers_) {
    auto* const info = dynamic_cast<TPdfInfo*>(wrapper.get());
    if (info == nullptr || info->Data() == nullptr) continue;
    if (dates.Mode == TDateMode::Fixed) {
      // In the form the information writes its dates (with the offset in an
      // archival document).
      info->SetCreationDate(dates.Moment);
    } else {
      info->Data()->RemoveKey("CreationDate");
      info->Data()->RemoveKey("ModDate");
    }
  }
}

void TPdfDocument::SetDefaultPaperSize(TPaperSize size) {
  const auto index = static_cast<std::size_t>(size);
  if (index > static_cast<std::size_t>(TPaperSize::UserDefined)) throw EPdfInvalidValue("SetDefaultPaperSize");
  if (size == TPaperSize::UserDefined) return;
  defaultWidth_ = kPaperSizes[index].Width;
  defaultHeight_ = kPaperSizes[index].Height;
}

TPdfDictionary* TPdfDocument::AddPagesNode() {
  auto* const node = xref_->Register(std::make_unique<TPdfDictionary>(xref_.get()));
  node->SetName("Type", "Pages");
  node->Set("Kids", std::make_unique<TPdfArray>(xref_.get()));
  node->SetInteger("Count", 0);
  catalog_->SetPages(node);
  return node;
}

void TPdfDocument::AppendKid(TPdfDictionary& node, TPdfObject* object) {
  TPdfArray* const kids = node.FindArray("Kids");
  TPdfNumber* const count = node.FindNumber("Count");
  if (kids == nullptr || count == nullptr) throw EPdfInvalidOperation("AppendKid");
  kids->Add(object);
  count->Value = kids->Count();
}

TPdfStream* TPdfDocument::CreateStream() {
  return xref_->Register(std::make_unique<TPdfStream>(xref_.get(), compressStreams_, codePage_));
}

TPdfDictionary* TPdfDocument::AddPagesNodeUnder(TPdfDictionary& parent) {
  auto* const node = xref_->Register(std::make_unique<TPdfDictionary>(xref_.get()));
  node->SetName("Type", "Pages");
  node->Set("Kids", std::make_unique<TPdfArray>(xref_.get()));
  node->SetInteger("Count", 0);
  node->SetValue("Parent", &parent);
  parent.FindArray("Kids")->Add(node);
  return node;
}

TPdfDictionary* TPdfDocument::ParentForNewPage() {
  // PDF/A-1 allows no array of more than kPdfAMaxArrayItems items, "Kids" included.
  if (!pdfA_ || (overflowPages_ == nullptr && rootPages_->FindArray("Kids")->Count() < kPdfAMaxArrayItems - 1)) {
    return rootPages_;
  }
  if (overflowPages_ == nullptr) overflowPages_ = AddPagesNodeUnder(*rootPages_);
  if (pageNodes_.empty() || pageNodes_.back()->FindArray("Kids")->Count() >= kPdfAMaxArrayItems) {
    if (overflowPages_->FindArray("Kids")->Count() >= kPdfAMaxArrayItems) {
      throw EPdfInvalidOperation("AddPage: too many pages for PDF/A");
    }
    pageNodes_.push_back(AddPagesNodeUnder(*overflowPages_));
  }
  return pageNodes_.back();
}

TPdfPage* TPdfDocument::AddPage() {
  if (rootPages_ == nullptr) throw EPdfInvalidOperation("AddPage");
  TPdfDictionary* const parent = ParentForNewPage();
  // Drawing goes to the newest page only, so the content of the page before is
  // complete: it keeps just its bytes, not a writer and a block to grow in.
  if (TPdfStream* const previous = canvas_->Contents()) previous->Compact();
  TPdfPage* const page = xref_->Register(std::make_unique<TPdfPage>(*this));
  AppendKid(*parent, page);
  if (parent != rootPages_) {
    // Each node counts the pages beneath it: the root all of them, the node under
    // it all but the root's own.
    rootPages_->FindNumber("Count")->Value = pageCount_ + 1;
    overflowPages_->FindNumber("Count")->Value = pageCount_ + 1 - (kPdfAMaxArrayItems - 1);
  }
  page->SetName("Type", "Page");
  page->SetValue("Parent", parent);
  auto* const resources = page->Set("Resources", std::make_unique<TPdfDictionary>(xref_.get()));
  resources->Set("Font", std::make_unique<TPdfDictionary>(xref_.get()));
  resources->Set("XObject", std::make_unique<TPdfDictionary>(xref_.get()));
  resources->Set("ProcSet", TPdfArray::CreateFromNames(xref_.get(), {"PDF", "Text", "ImageC"}));
  page->SetValue("Contents", CreateStream());
  canvas_->SetPage(page);
  ++pageCount_;
  return page;
}

TPdfEmbeddedFont* TPdfDocument::AddFont(std::shared_ptr<const TTrueTypeFont> program) {
  // Appended rather than "F" + std::to_string(...): GCC 12 warns falsely
  // (-Wrestrict) on a literal added to a temporary string.
  std::string name = "F";
  name += std::to_string(fonts_.size());
  fonts_.push_back(std::make_unique<TPdfEmbeddedFont>(*this, std::move(program), name));
  return fonts_.back().get();
}

bool TPdfDocument::IsStructure(std::int32_t number) const {
  if (rootPages_ != nullptr && rootPages_->ObjectNumber() == number) return true;
  if (overflowPages_ != nullptr && overflowPages_->ObjectNumber() == number) return true;
  for (const TPdfDictionary* const node : pageNodes_) {
    if (node->ObjectNumber() == number) return true;
  }
  for (const auto& font : fonts_) {
    if (font->ObjectNumber() == number) return true;
  }
  for (const auto& wrapper : wrappers_) {
    if (wrapper->Data() != nullptr && wrapper->Data()->ObjectNumber() == number) return true;
  }
  return false;
}

void TPdfDocument::FinishPage() noexcept {
  if (TPdfPage* const page = canvas_->Page()) {
    canvas_->SetPage(nullptr);
    FinishObjectsOf(*page);
  }
  xref_->StoreFinished(codePage_);
}

void TPdfDocument::FinishObjectsOf(const TPdfPage& page) noexcept {
  try {
    // The page and what it refers to, followed through every object it reaches
    // (each is met once: a finished object is not found again).
    std::vector<std::int32_t> reached{page.ObjectNumber()};
    while (!reached.empty()) {
      const std::int32_t number = reached.back();
      reached.pop_back();
      const TPdfObject* const object = xref_->ObjectByNumber(number);
      if (object == nullptr || IsStructure(number)) continue;
      if (object != &page && dynamic_cast<const TPdfPage*>(object) != nullptr) continue;
      object->CollectReferences(reached);
      xref_->Finish(number);
    }
  } catch (...) {
    // Only memory can run out here. What is finished stays so; the rest stays in
    // memory as it is and is written by the save.
  }
}

TPdfPage::TPdfPage(TPdfDocument& document) : TPdfDictionary(&document.Xref()), document_(document) {
  mediaBox_ = Set("MediaBox", TPdfArray::CreateFromIntegers(
                                   ObjectMgr, {0, 0, document.DefaultPageWidth(), document.DefaultPageHeight()}));
}

namespace {

// Sets a side of the media box to a whole number: in place, or in place of a real
// that SetPageSize put there.
void SetWholeSide(TPdfArray& box, int index, std::int32_t value) {
  if (auto* const number = dynamic_cast<TPdfNumber*>(box.Item(index))) {
    number->Value = value;
  } else {
    box.SetItem(index, std::make_unique<TPdfNumber>(value));
  }
}

}  // namespace

void TPdfPage::SetPageWidth(std::int32_t width) { SetWholeSide(*mediaBox_, 2, width); }

void TPdfPage::SetPageHeight(std::int32_t height) { SetWholeSide(*mediaBox_, 3, height); }

void TPdfPage::SetPageSize(double width, double height) {
  const auto side = [](double value) -> std::unique_ptr<TPdfObject> {
    const double whole = std::round(value);
    if (whole == value && std::fabs(value) <= INT32_MAX) return std::make_unique<TPdfNumber>(static_cast<std::int32_t>(whole));
    return std::make_unique<TPdfReal>(value);
  };
  mediaBox_->SetItem(2, side(width));
  mediaBox_->SetItem(3, side(height));
}

void TPdfPage::SetDisplayDuration(double seconds) {
  if (auto* const duration = dynamic_cast<TPdfReal*>(FindValue("Dur"))) {
    duration->Value = seconds;
    return;
  }
  SetValue("Dur", std::make_unique<TPdfReal>(seconds));
}

std::optional<double> TPdfPage::DisplayDuration() const {
  if (const auto* const duration = dynamic_cast<const TPdfReal*>(FindValue("Dur"))) return duration->Value;
  return std::nullopt;
}

void TPdfPage::SetTransition(std::string_view style) {
  auto transition = std::make_unique<TPdfDictionary>(ObjectMgr);
  transition->SetName("Type", "Trans");
  transition->SetName("S", style);
  SetValue("Trans", std::move(transition));
}

TPdfDictionary* TPdfPage::ResourceDictionary(std::string_view key) const {
  const TPdfDictionary* const resources = FindDictionary("Resources");
  return resources != nullptr ? resources->FindDictionary(key) : nullptr;
}

}  // namespace tarnwell::pdf
