// TPdfDocument: a whole PDF built in memory and written in one pass.
//
// The document owns its object registry (TPdfXref), which owns every indirect
// object: catalog, information dictionaries, page tree, pages, content streams and
// images. Pointers it hands out are non-owning and live as long as the document.
// A document is filled, saved once (saving settles "ModDate" and the streams'
// filters and lengths) and freed; it is used by one thread at a time.
//
// Finished pages. A page the caller declares finished (FinishPage) is complete: its
// dictionary, its content stream and every object they refer to, directly or
// through one another (the images drawn on it and what those refer to in turn, such
// as a mask or a colour space of its own), will not change any more. The document
// then keeps them only as the bytes the save will write for them (TPdfXref's store
// of finished objects) and frees the objects, so that a document of many pages
// holds about its file's size. The page tree, the catalog, the information
// dictionaries and other pages are never finished with a page. From FinishPage on,
// pointers to the finished objects are invalid, FindXObject and ObjectByNumber give
// null for them, and drawing goes nowhere until the next AddPage; an external
// object drawn on a finished page can still be drawn on later pages by its name.
// Pages that are not finished stay in memory as objects until the save, and may
// change until then.
//
// Images are complete when ImageForBitmap() returns. A frame's bitmap handed over
// by ownership goes at once to the document's deflate pool (background workers,
// see TDeflatePool), which makes the samples from it as it deflates them and then
// frees it; a bitmap the caller keeps has its samples deflated at once, as they are
// made. The samples of a frame are thus never held whole beside its bitmap. The
// save writes the ready results and deflates the rest itself. The file's bytes are
// the same either way.
//
// Numbering in a document of N images made as the converter does: 1 catalog,
// 2 default information, 3 page tree, 4 information from SetInformation, then for
// each frame k: 5+3k page, 6+3k its content stream, 7+3k its image. (An image
// with an explicit mask is followed by the mask, which moves every later number.)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pdf/bitmap.h"
#include "pdf/canvas.h"
#include "pdf/catalog.h"
#include "pdf/deflate_pool.h"
#include "pdf/file_save.h"
#include "pdf/font.h"
#include "pdf/image.h"
#include "pdf/page.h"
#include "pdf/picture_rows.h"
#include "pdf/streams.h"
#include "pdf/writer.h"
#include "pdf/xref.h"

namespace tarnwell::pdf {

// The dates a document carries in its information dictionaries.
enum class TDateMode : std::uint8_t {
  // "CreationDate" the local time the document was made (a caller may set it again),
  // "ModDate" the local time of the save.
  Clock,
  // Both are one given moment, whenever the document is made or saved: the same
  // inputs give the same bytes.
  Fixed,
  // Neither is written.
  Omitted,
};

struct TDocumentDates {
  TDateMode Mode = TDateMode::Clock;
  TDateTime Moment;  // for TDateMode::Fixed
};

// Default page sizes (PDF units) by paper-size index.
enum class TPaperSize : std::uint8_t { A4 = 0, A5 = 1, A3 = 2, Letter = 3, Legal = 4, UserDefined = 5 };

// The size of a paper in PDF units, portrait, from the table SetDefaultPaperSize
// reads (A4 595 x 842); UserDefined has none and gives 0 x 0.
struct TPaperDimensions {
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};
TPaperDimensions PaperDimensions(TPaperSize size);

class TPdfDocument {
 public:
  // Pictures up to this many pixels that ImageForBitmap is asked to index are made
  // both ways, indexed and RGB, and the smaller image kept.
  static constexpr std::uint64_t kPaletteTrialPixels = 65536;

  // `codePage` 0 means the process's ANSI code page (platform::AnsiCodePage()).
  // The outline tree is not built by this engine: a true `useOutlines` only records
  // the flag. A true `pdfA` makes an archival document, PDF/A-1b (see pdfa.h): its
  // header, output intent and zoned information dates from here on, its metadata
  // and file identifier when it is saved.
  TPdfDocument(bool useOutlines, std::int32_t codePage, bool pdfA);
  ~TPdfDocument();
  TPdfDocument(const TPdfDocument&) = delete;
  TPdfDocument& operator=(const TPdfDocument&) = delete;

  // Pages, catalog, information.
  // Appends a page of the default size and binds the canvas to it. The root node
  // of the page tree holds every page, except in an archival document of more
  // pages than a PDF/A-1 array may hold (kPdfAMaxArrayItems): its root keeps the
  // first 8190 and, as its last kid, a node whose kids are nodes of up to 8191
  // pages each. EPdfInvalidOperation "AddPage: too many pages for PDF/A" past
  // what that tree holds (more than 67 million pages).
  TPdfPage* AddPage();
  // Finishes the canvas's page (see above) and leaves the canvas without a page;
  // also keeps as written bytes what earlier pages left waiting (an image whose
  // deflate has ended since). Never throws: what cannot be kept as written bytes
  // now (memory ran out, a deflate failed) stays in memory as objects and is
  // written by the save, which meets any such failure again.
  void FinishPage() noexcept;
  // The pages added so far, finished or not.
  int PageCount() const { return pageCount_; }
  TPdfCanvas* Canvas() { return canvas_.get(); }
  TPdfCatalog* Catalog() { return catalog_; }
  // The current information wrapper (made when there is none).
  TPdfInfo* Information();
  // Registers a new information dictionary with these six texts (in this order) and
  // makes "Info" refer to it. The previous one stays in the file, unreferenced.
  // The texts are 8-bit in CodePage(). An archival document stores them as
  // TPdfUnicodeText; one that PDF/A cannot hold (PdfATextRefusal) throws
  // EPdfInvalidValue "SetInformation: the Title <why>" and nothing changes.
  void SetInformation(const std::string& producer, const std::string& creator, const std::string& title,
                      const std::string& author, const std::string& subject, const std::string& keywords);
  // Chooses how the document is dated. Fixed stores "CreationDate" = the moment in
  // every information dictionary made so far and in those SetInformation makes
  // later (after its six texts), and the save stores "ModDate" = the moment;
  // Omitted removes both entries from every information dictionary made so far and
  // the save adds none. Clock, the default, changes nothing made so far.
  void SetDates(const TDocumentDates& dates);
  const TDocumentDates& Dates() const { return dates_; }
  // Chooses the size of pages made from now on; UserDefined keeps the current size.
  void SetDefaultPaperSize(TPaperSize size);
  std::int32_t DefaultPageWidth() const { return defaultWidth_; }
  std::int32_t DefaultPageHeight() const { return defaultHeight_; }

  // Images and external objects.
  // Makes an image of `bitmap`, registers it as "VoxImg<n>" (n = number of external
  // objects so far) and returns the name. With background compression on, the
  // samples are deflated here, on the calling thread, as they are made; the caller
  // keeps its bitmap.
  std::string ImageForBitmap(const TBitmap& bitmap);
  // The same for a bitmap the document takes over. With background compression on,
  // the image hands the bitmap to the deflate pool, which makes the samples from it
  // as it deflates them and frees it then (see TPdfStream::HandToCompressor); this
  // waits, or helps, while the pool holds as much as it may. Otherwise the image
  // keeps the bitmap until the save. EPdfInvalidValue "TPdfImage" for null.
  std::string ImageForBitmap(std::unique_ptr<TBitmap> bitmap);
  // The same with two further choices; with neither it is the form above. `mask`
  // (pf1bit, the bitmap's size, a 1 bit for each pixel the page beneath shows
  // through) becomes the image's explicit stencil mask (TPdfImageMask, registered
  // right after the image, named by its "Mask"). With `indexed`, a bitmap whose
  // pixels show at most 256 colours (those the mask hides not counted) becomes an
  // indexed image over its own colours (TPdfImage::Indexed), the same pixels in a
  // third of the sample bytes or fewer, unless that would make the page larger: a
  // picture of at most kPaletteTrialPixels pixels is made both ways, each deflated
  // here, and kept RGB when its RGB image object takes no more bytes than the
  // indexed one (the colour table of up to 768 bytes can outweigh what the shorter
  // samples save); a larger picture is taken indexed without trying, as samples a
  // third as long save more than the table costs. A bitmap of more colours stays
  // RGB. Either way the samples are handed to the deflate pool (unless deflated
  // here already), and both objects are registered or neither. EPdfInvalidValue
  // "TPdfImage" for a null bitmap or a mask of another format or size.
  std::string ImageForBitmap(std::unique_ptr<TBitmap> bitmap, std::unique_ptr<TBitmap> mask, bool indexed);
  // Makes the image of a picture read row by row, and its explicit stencil mask when
  // some pixel leaves the page beneath unpainted: registered and named as
  // ImageForBitmap(bitmap, mask, indexed) does it for a bitmap and mask of the same
  // pixels, the file's bytes the same (with `indexed`, an indexed image when the
  // unmasked pixels show at most 256 colours, found with a first reading of the
  // rows, by the same rule: a picture of at most kPaletteTrialPixels pixels made
  // both ways, deflated here, and the smaller kept, RGB on a tie; a larger one
  // indexed without trying). The samples are made from the rows as they are
  // deflated. A picture that
  // lasts (TPictureRows::Lasting) has them handed to the deflate pool, like a bitmap
  // handed over; a caller that changes the picture afterwards waits for room first
  // (WaitForImageRoom, with what the readers may hold). Any other picture has them
  // deflated here, on the calling thread, and is not read after the call. Raises
  // what reading the rows raises; nothing is registered then.
  std::string ImageForRows(TPictureRows& rows, bool indexed);
  // For a caller about to make a bitmap of `bytes` (TBitmap::PixelBytes) to hand
  // over: waits until the deflate pool has room for it within its budget, running
  // waiting work on this thread meanwhile (TDeflatePool::WaitForRoom). The bitmap
  // being made then counts against the budget with those still waiting, so however
  // large the frames, the bitmaps alive at once stay within the budget or are one
  // bitmap larger than it. Returns at once without background compression.
  void WaitForImageRoom(std::uint64_t bytes);
  // Registers `image` under `name`. EPdfInvalidValue "AddXObject: dup name <name>"
  // or "AddXObject: invalid TPdfImage <name>"; then nothing is registered and the
  // image is freed.
  int AddXObject(const std::string& name, std::unique_ptr<TPdfXObject> image);
  // Enters an external object in the registry of named objects. Returns its index,
  // or -1 when it already carries a "Name". EPdfInvalidValue "RegisterXObject: no
  // AObject", "RegisterXObject: no XObject", "RegisterXObject: dup name <name>".
  int RegisterXObject(std::unique_ptr<TPdfXObject> object, const std::string& name);
  // The same for an object that is registered already (owned by Xref()).
  int RegisterXObject(TPdfXObject* object, const std::string& name);
  // The external object registered under `name`; null for none, and for one that
  // is finished (see above).
  TPdfXObject* FindXObject(std::string_view name) const;
  // The object number of the external object registered under `name`, finished or
  // not; 0 for none.
  std::int32_t XObjectNumber(std::string_view name) const;
  int XObjectCount() const { return static_cast<int>(xobjects_.size()); }

  // Fonts.
  // Makes `program` a font that pages can show text with (TPdfEmbeddedFont), named
  // "F<n>" in their resources (n = the number of fonts added before). Its objects
  // are completed by the save; no page ever finishes them. Owned by the document.
  TPdfEmbeddedFont* AddFont(std::shared_ptr<const TTrueTypeFont> program);

  // Saving.
  // Writes the whole file to `stream` from its present position. `modDate` defaults
  // to now, or to what SetDates chose (no "ModDate" at all when dates are omitted).
  // EPdfInvalidOperation "GetPage" (nothing written) when no page was ever added; a
  // stream failure propagates. An archival document completes its PDF/A material
  // first and refuses (EPdfInvalidValue, nothing written) information that PDF/A
  // cannot hold, however it got there, and more objects than PDF/A-1 allows.
  void WriteToStream(TOutputStream& stream, std::optional<TDateTime> modDate = std::nullopt);
  // Writes the file through a temporary file in the target's folder (a hidden,
  // short name of its own, made with O_EXCL), synced, then renamed over `path`; a
  // symbolic link at `path` stays and the file it names is replaced. A replaced
  // file's permission bits are kept; a new file gets 0666 less the umask. On any
  // failure (no page, no such folder, no access, full disk, a cancel through
  // `monitor`) it throws ESaveError (file_save.h) naming the step, the path and the
  // errno of the failing call; an existing file at `path` is then left exactly as it
  // was and no temporary file remains. `monitor` may be null and must outlive the
  // call.
  void SaveToFile(const std::string& path, ISaveMonitor* monitor = nullptr);
  // SaveToFile as a yes or no: false on any failure. Raises nothing.
  bool WriteToFile(const std::string& path) noexcept;

  // Structure, for the engine's own parts and for tests.
  TPdfXref& Xref() { return *xref_; }
  TPdfDictionary* RootPages() const { return rootPages_; }
  std::uint32_t CodePage() const { return codePage_; }
  bool UseOutlines() const { return useOutlines_; }
  bool PdfA() const { return pdfA_; }
  // The file identifier of an archival document: random (the default), or, with
  // `derived`, the MD5 digest of every byte of the file before the trailer, so that
  // the same document with the same dates gives the same file. Documents that are
  // not archival carry no identifier either way.
  void SetContentDerivedId(bool derived) { contentDerivedId_ = derived; }
  // A new stream registered under the next object number.
  TPdfStream* CreateStream();
  // Appends a reference to `object` to the node's "Kids" and updates "Count".
  static void AppendKid(TPdfDictionary& node, TPdfObject* object);

  // Whether streams made from now on are deflated when saved (those of 100 bytes
  // or more; see TPdfStream). On by default.
  bool CompressStreams() const { return compressStreams_; }
  void SetCompressStreams(bool compress) { compressStreams_ = compress; }

  // Background compression of images (on by default). Turning it off keeps work
  // already handed over; images made from then on are deflated by the save.
  void SetBackgroundCompression(bool enabled);
  bool BackgroundCompression() const { return backgroundCompression_; }
  // Replaces the deflate pool (made on first use otherwise), e.g. by one with fewer
  // workers; null turns background compression off. Work handed to the previous
  // pool is finished first.
  void SetDeflatePool(std::unique_ptr<TDeflatePool> pool);

 private:
  void StartNewDocument();
  void ReleaseStructure();
  // Whether object `number` belongs to the document's own structure (the page
  // tree, the catalog, the information dictionaries), which no page finishes.
  bool IsStructure(std::int32_t number) const;
  // Declares `page` and every object it reaches finished (see FinishPage).
  void FinishObjectsOf(const TPdfPage& page) noexcept;
  // The index of the external object registered under `name`, if there is one.
  std::optional<std::size_t> XObjectIndex(std::string_view name) const;
  void CreateInformation();
  // The PDF/A material made with the structure: the output intent with its profile.
  void AddArchiveMaterial();
  // The PDF/A material made as the document is saved: the information entries
  // checked and made readable alike everywhere, the XMP packet, a random file
  // identifier unless it is to be derived from the content.
  void CompleteArchiveMaterial();
  // Stores `hexString` as both strings of the trailer's "ID".
  void SetFileIdentifier(const std::string& hexString);
  TPdfDictionary* AddPagesNode();
  // The page-tree node the next page goes under (see AddPage), made when needed.
  TPdfDictionary* ParentForNewPage();
  // A new page-tree node, registered, under `parent` (not counted there yet).
  TPdfDictionary* AddPagesNodeUnder(TPdfDictionary& parent);
  TPdfInfo* AddInfoWrapper(TPdfDictionary* dictionary);
  // Hands a complete stream's data to the deflate pool (when background compression
  // is on and the pool can take it) and brings the stream to the memory it needs.
  void HandToPool(TPdfStream& stream);

  bool useOutlines_;
  bool pdfA_;
  bool contentDerivedId_ = false;
  std::uint32_t codePage_;
  std::int32_t defaultWidth_ = 595;
  std::int32_t defaultHeight_ = 842;
  bool compressStreams_ = true;
  int pageCount_ = 0;
  TDocumentDates dates_;

  // The structure StartNewDocument builds; xref_ marks it as built.
  std::unique_ptr<TPdfXref> xref_;
  std::unique_ptr<TPdfRawText> header_;
  std::unique_ptr<TPdfTrailer> trailer_;
  // The registry of named external objects, in the order of registration: each
  // one's object number, and whether its name is the one ImageForBitmap gives at its
  // index ("VoxImg" and the index), which is then implied rather than stored. Every
  // image of the converter is named so, so a document of many pages keeps 8 bytes
  // an image here. Other names are kept with their index. Lookups by name cost the
  // same however many images the document holds.
  struct TXObjectEntry {
    std::int32_t Number = 0;
    bool NamedByIndex = false;
  };
  std::vector<TXObjectEntry> xobjects_;
  struct TNameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
  };
  std::unordered_map<std::string, std::size_t, TNameHash, std::equal_to<>> otherXObjectNames_;
  std::vector<std::unique_ptr<TPdfDictionaryWrapper>> wrappers_;
  TPdfCatalog* catalog_ = nullptr;
  TPdfInfo* info_ = nullptr;
  TPdfDictionary* rootPages_ = nullptr;
  // The page-tree nodes below the root of an archival document of many pages: the
  // root's last kid, and the nodes under it that hold the pages (the last one is
  // filled now). Empty in every other document.
  TPdfDictionary* overflowPages_ = nullptr;
  std::vector<TPdfDictionary*> pageNodes_;

  std::unique_ptr<TPdfCanvas> canvas_;
  std::vector<std::unique_ptr<TPdfEmbeddedFont>> fonts_;

  bool backgroundCompression_ = true;
  // Destroyed first (see the destructor): its workers stop before the objects go.
  std::unique_ptr<TDeflatePool> deflatePool_;
};

}  // namespace tarnwell::pdf
