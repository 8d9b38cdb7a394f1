// Reading a PDF file back: its cross-reference table, its objects, its pages and the
// samples of its images, decoded with zlib.
//
// The reader knows nothing of the writer's objects: it reads the file's bytes as
// any reader would, so that what it finds is what the file holds. It takes the
// files of the PDF 1.3 family as this program and similar writers make them: a
// cross-reference table (one or more sections, each trailer's /Prev leading to the
// one before), objects as "n g obj ... endobj", streams with /Length (direct or an
// indirect number) and no filter or /FlateDecode without parameters, and images of
// /DeviceRGB or [/Indexed /DeviceRGB hival table]
// with 1, 2, 4 or 8 bits a sample, and stencil masks of 1 bit. The colour table of
// an indexed image is a string (hexadecimal or literal), as this program writes it.
// Pages' contents are read as operations, enough to follow where images are drawn.
// Anything else, and any damage met on the way, throws EPdfReadError naming what
// and where. Memory: an object's text at a time, a page's content at a time, and a
// piece of an image's data at a time.
//
// Depends on zlib and the standard library only.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

typedef struct z_stream_s z_stream;

namespace tarnwell::pdf {

// A file that cannot be read as the reader takes files, or a damaged one; what()
// says what was met, and where ("object 7: the stream data does not inflate
// (incorrect data check)").
class EPdfReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Bytes read from anywhere in a file.
class TReadSource {
 public:
  virtual ~TReadSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Up to `count` bytes from `offset` (fewer at the end). Throws EPdfReadError when
  // the bytes cannot be read.
  virtual std::string Read(std::uint64_t offset, std::size_t count) = 0;
};

// A file on disk.
class TFileSource final : public TReadSource {
 public:
  // Throws EPdfReadError when the file cannot be opened.
  explicit TFileSource(const std::string& path);
  std::uint64_t Size() const override { return size_; }
  std::string Read(std::uint64_t offset, std::size_t count) override;

 private:
  std::string path_;
  std::ifstream file_;
  std::uint64_t size_ = 0;
};

// Bytes in memory, kept by the caller.
class TMemorySource final : public TReadSource {
 public:
  explicit TMemorySource(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  std::string Read(std::uint64_t offset, std::size_t count) override;

 private:
  std::string_view bytes_;
};

struct TPdfValue;
using TPdfArrayValue = std::vector<TPdfValue>;
using TPdfDictionaryValue = std::map<std::string, TPdfValue, std::less<>>;

struct TPdfReference {
  std::int64_t Number = 0;
  std::int64_t Generation = 0;
  bool operator==(const TPdfReference&) const = default;
};
struct TPdfNameValue {
  std::string Name;  // without the slash, #xx escapes undone
};
struct TPdfStringValue {
  std::string Bytes;  // escapes undone
};

// One value of the file, as read.
struct TPdfValue {
  std::variant<std::monostate, bool, std::int64_t, double, TPdfStringValue, TPdfNameValue, TPdfArrayValue,
               TPdfDictionaryValue, TPdfReference>
      Value;

  bool IsNull() const { return std::holds_alternative<std::monostate>(Value); }
  const std::int64_t* Integer() const { return std::get_if<std::int64_t>(&Value); }
  const std::string* Name() const;
  const std::string* String() const;
  const TPdfArrayValue* Array() const { return std::get_if<TPdfArrayValue>(&Value); }
  const TPdfDictionaryValue* Dictionary() const { return std::get_if<TPdfDictionaryValue>(&Value); }
  const TPdfReference* Reference() const { return std::get_if<TPdfReference>(&Value); }
};

// An object as the file holds it: its value, and for a stream where its data lies.
struct TPdfFileObject {
  TPdfValue Value;  // for a stream: its dictionary
  bool IsStream = false;
  std::uint64_t DataOffset = 0;
  std::uint64_t DataLength = 0;
};

// The samples of one image, decoded a row at a time.
struct TReadImage {
  std::int64_t Number = 0;  // object number
  int Width = 0;
  int Height = 0;
  int BitsPerComponent = 8;
  bool StencilMask = false;  // /ImageMask true: one bit a pixel, no colour
  // For an indexed image, the colours its samples index (red, green, blue each);
  // empty for DeviceRGB and stencil masks.
  std::vector<std::uint8_t> Palette;
  bool Indexed = false;
  // For a stencil mask: /Decode [1 0] turns its samples over.
  bool DecodeInverted = false;
  // The image's explicit mask (/Mask naming a stencil mask), if any.
  std::optional<std::int64_t> MaskNumber;
};

// One operation of a page's content: its operands, then its operator ("cm", "Do").
struct TContentOperation {
  std::vector<TPdfValue> Operands;
  std::string Operator;
};

// The operations of the content `text`, in order. Throws EPdfReadError for text
// that is not content as PDF writes it: an operand that does not parse, operands
// left over at the end, an inline image (not read).
std::vector<TContentOperation> ReadContentOperations(std::string_view text);

// The Adler-32 sum of `size` bytes at `data`, continued from `adler` (1 to
// start): what zlib's adler32() gives, the check value at the end of deflated
// data, computed faster.
std::uint32_t Adler32(std::uint32_t adler, const std::uint8_t* data, std::size_t size);

class TPdfFileReader {
 public:
  // The most bytes a page's content may take once inflated.
  static constexpr std::size_t kMaxContentBytes = std::size_t{64} << 20;

  // Reads the cross-reference table and the trailer. Throws EPdfReadError.
  explicit TPdfFileReader(std::unique_ptr<TReadSource> source);
  ~TPdfFileReader();
  TPdfFileReader(const TPdfFileReader&) = delete;
  TPdfFileReader& operator=(const TPdfFileReader&) = delete;

  const TPdfDictionaryValue& Trailer() const { return trailer_; }
  // Object `number` as the cross-reference table places it. Throws EPdfReadError
  // for one the table does not list, one not found where it says, or one that
  // cannot be read.
  TPdfFileObject Object(std::int64_t number);
  // `value`, or the value of the object it refers to (followed to the end, so
  // that a reference to a reference resolves too).
  TPdfValue Resolve(const TPdfValue& value);
  // The page dictionaries' object numbers in page order, from the catalog's
  // /Pages through every /Kids.
  std::vector<std::int64_t> PageNumbers();
  // The image described by stream object `number`. Throws EPdfReadError for an
  // image not of the forms above.
  TReadImage Image(std::int64_t number);
  // The content of page `page` (an object number from PageNumbers): the data of
  // its /Contents stream, or of each stream of a /Contents array one after the
  // other with a line feed between, inflated. Empty for a page without content.
  // Throws EPdfReadError for data that does not inflate, a filter other than
  // /FlateDecode, or more than kMaxContentBytes.
  std::string PageContent(std::int64_t page);

  // Decodes an image's samples row by row.
  class TRows {
   public:
    TRows(TPdfFileReader& reader, const TReadImage& image);
    ~TRows();
    TRows(const TRows&) = delete;
    TRows& operator=(const TRows&) = delete;
    // The next row from the top: for a colour image Width pixels of red, green and
    // blue (an indexed sample looked up in the table); for a stencil mask Width
    // bytes, 1 where the mask leaves the page beneath (not painted), 0 where it
    // paints. Throws EPdfReadError for data that ends early, does not inflate, or
    // indexes past the table.
    const std::vector<std::uint8_t>& Next();
    // Checks that the data held exactly the rows read: nothing left over (the
    // writer pads no data). Throws EPdfReadError otherwise.
    void CheckEnd();

   private:
    // Fills `raw_` with `count` decoded bytes.
    void ReadBytes(std::size_t count);
    // Reads the next piece of the stream's data once the one before is used up.
    void Fill();
    // One inflate call into `out` (`room` bytes), the data's header read before
    // the first and its check value after the last; fails for data that does not
    // inflate or ends inside the deflated data.
    void Inflate(std::uint8_t* out, std::size_t room);
    // The next byte of the stream's data; false at its end.
    bool TakeByte(std::uint8_t& byte);
    // Fills `byteTable_` and `bytePastTable_` for an indexed image or a stencil mask.
    void MakeByteTable();

    TPdfFileReader& reader_;
    TReadImage image_;
    std::uint64_t offset_;
    std::uint64_t left_;
    bool deflated_;
    std::unique_ptr<z_stream> zlib_;
    bool ended_ = false;
    bool headerRead_ = false;
    std::uint32_t adler_ = 1;  // the check value of the bytes inflated so far
    std::string input_;
    std::size_t inputUsed_ = 0;
    std::vector<std::uint8_t> raw_;
    // For each byte of samples, the pixels it makes (colours, or a stencil mask's
    // 0 and 1), and whether one of its samples indexes past the colour table.
    std::vector<std::uint8_t> byteTable_;
    std::vector<std::uint8_t> bytePastTable_;
    std::vector<std::uint8_t> row_;
    int rowsRead_ = 0;
  };

 private:
  friend class TRows;

  void ReadXrefSection(std::uint64_t offset, std::vector<std::uint64_t>& visited);
  // Appends the data of stream object `number`, inflated, to `data`.
  void AppendStreamData(std::int64_t number, std::string& data);

  std::unique_ptr<TReadSource> source_;
  TPdfDictionaryValue trailer_;
  // Object number -> byte offset of "n g obj", for objects in use.
  std::map<std::int64_t, std::uint64_t> offsets_;
};

}  // namespace tarnwell::pdf
