/*
 * Reads an existing PDF file on demand. The constructor finds "startxref" near the end, then
 * follows the cross-reference sections through /Prev, which fills a map from object number to
 * offset and keeps the newest trailer. Object() parses a window of text at an object's offset with
 * TParser. When the window ends inside a value, TParser throws TNeedMore, and the caller reads
 * four times as much and parses again from the start, up to a limit. Resolve, PageNumbers, Image
 * and PageContent are built on Object. TRows then yields an image's rows, inflating its data and
 * checking the Adler-32 sum itself.
 */
#include "pdf/file_reader.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <set>

namespace tarnwell::pdf {

namespace {

// The most bytes one object's text (its dictionary, not its stream data) may take:
// a page tree of a million pages is about ten megabytes.
constexpr std::size_t kMaxObjectText = std::size_t{256} << 20;
// How far into a page tree Kids may nest, and how many references a value may go
// through before it is taken for a loop.
constexpr int kMaxDepth = 64;
// Stream data is read in pieces of this many bytes, both for inflating content and for image rows,
// so the memory used does not grow with a stream's length.
constexpr std::size_t kPiece = 256 * 1024;

[[noreturn]] void Fail(const std::string& what) { throw EPdfReadError(what); }

// Appended to messages: At(1234) gives " at byte 1234".
std::string At(std::uint64_t offset) { return " at byte " + std::to_string(offset); }

// NUL counts as white space here, alongside the five usual blanks.
bool IsWhite(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool IsDelimiter(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
         c == '%';
}
// Any byte that is neither white nor a delimiter, so bytes above 127 are regular and become part
// of names and words.
bool IsRegular(char c) { return !IsWhite(c) && !IsDelimiter(c); }
// -1 marks a byte that is not a hexadecimal digit; every caller tests for it.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Raised when the text read so far ends inside a value: the caller reads more.
struct TNeedMore {};

// Parses values from a piece of the file that starts at `base`.
class TParser {
 public:
  // text_ is a view, so the caller's string must outlive the parser. base is the file offset of
  // text's first byte and only shifts the offsets that are reported. wholeFile says whether text
  // reaches the end of the file: if it does, running out of text is a parse error rather than a
  // request for more.
  TParser(std::string_view text, std::uint64_t base, bool wholeFile)
      : text_(text), base_(base), wholeFile_(wholeFile) {}

  // Position and SetPosition work in indices into text; FileOffset adds base, for messages and for
  // the offset of stream data.
  std::size_t Position() const { return at_; }
  void SetPosition(std::size_t at) { at_ = at; }
  std::uint64_t FileOffset() const { return base_ + at_; }

  // A comment runs to the next CR or LF. The loop repeats so that white space, comments and more
  // white space are all skipped together. Reaching the end of text calls More, because every
  // caller still expects a value or a word to follow.
  void SkipWhite() {
    for (;;) {
      while (at_ < text_.size() && IsWhite(text_[at_])) ++at_;
      if (at_ < text_.size() && text_[at_] == '%') {
        while (at_ < text_.size() && text_[at_] != '\n' && text_[at_] != '\r') ++at_;
        continue;
      }
      if (at_ == text_.size()) More();
      return;
    }
  }

  // The next run of regular characters (a keyword or a number), without moving on
  // past it unless `take`.
  std::string_view Word(bool take = true) {
    // A word that touches the end of text may be cut off, so More is called even when the word is
    // not empty; with a whole-file text that is a failure.
    SkipWhite();
    std::size_t end = at_;
    while (end < text_.size() && IsRegular(text_[end])) ++end;
    if (end == text_.size()) More();
    const std::string_view word = text_.substr(at_, end - at_);
    // With take false the word is only peeked at and the position stays before it, as in the
    // lookahead for "trailer" in a cross-reference section.
    if (take) at_ = end;
    return word;
  }

  void Expect(std::string_view keyword) {
    // The offset is taken before the word, so the message points at the word's start, e.g. "obj"
    // expected at byte 812.
    const std::uint64_t where = FileOffset();
    if (Word() != keyword) {
      // Built by appending: GCC 12 reports overflows that cannot happen when a
      // literal is put in front of a temporary string.
      std::string text(1, '"');
      text.append(keyword).append("\" expected").append(At(where));
      Fail(text);
    }
  }

  // Parses one value by its first character: / gives a name, ( a literal string, << a dictionary,
  // < a hexadecimal string and [ an array. Anything else must be a word: true, false, null, an
  // integer, an indirect reference or a real. depth grows with each array or dictionary level, so
  // input nested more than kMaxDepth levels fails instead of recursing without bound.
  TPdfValue Value(int depth = 0) {
    if (depth > kMaxDepth) Fail("values nested too deep" + At(FileOffset()));
    SkipWhite();
    const std::uint64_t where = FileOffset();
    const char c = text_[at_];
    if (c == '/') {
      ++at_;
      return TPdfValue{TPdfNameValue{NameBody()}};
    }
    if (c == '(') return TPdfValue{TPdfStringValue{LiteralBody()}};
    if (c == '<') {
      // One character cannot tell "<<" from "<", so a '<' at the very end of text asks for more.
      if (at_ + 1 >= text_.size()) More();
      if (text_[at_ + 1] == '<') return Dictionary(depth);
      return TPdfValue{TPdfStringValue{HexBody()}};
    }
    if (c == '[') {
      ++at_;
      TPdfArrayValue items;
      for (;;) {
        SkipWhite();
        if (text_[at_] == ']') {
          ++at_;
          return TPdfValue{std::move(items)};
        }
        // Items are parsed until ']'. If the text ends first, SkipWhite asks for more or fails.
        items.push_back(Value(depth + 1));
      }
    }
    const std::string_view word = Word();
    if (word == "true") return TPdfValue{true};
    if (word == "false") return TPdfValue{false};
    if (word == "null") return TPdfValue{};
    // Integer is tried first, so "12" becomes an integer and "12.5" falls through to a real.
    const std::optional<std::int64_t> integer = Integer(word);
    if (integer) {
      // "n g R" is a reference; look ahead without taking anything else.
      const std::size_t after = at_;
      // The lookahead can itself reach the end of text. An integer near the end of a piece can
      // therefore cause a retry with a larger window, even when no reference follows it.
      const std::string_view second = Word();
      const std::optional<std::int64_t> generation = Integer(second);
      if (generation && Word() == "R") return TPdfValue{TPdfReference{*integer, *generation}};
      // For "5 0 R" a reference to object 5, generation 0, was returned above. For "3 4 re" or "5
      // 0 obj" the third word is not R, so the position goes back to just after the first word,
      // and the following words are parsed again by later calls.
      at_ = after;
      return TPdfValue{*integer};
    }
    double real = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), real);
    // from_chars must consume the whole word, so "1.5x" is not a real.
    if (!word.empty() && error == std::errc() && end == word.data() + word.size()) return TPdfValue{real};
    // A stray ')', ']' or '{' reaches this point as an empty word and gives just "no value at byte
    // N". Otherwise the message quotes at most 20 characters of the word.
    Fail("no value" + At(where) + (word.empty() ? "" : " (\"" + std::string(word.substr(0, 20)) + "\")"));
  }

  // A leading '+' is dropped because from_chars does not accept it, while from_chars handles '-'
  // itself. A word that is not wholly an integer, such as "1.0" or "12R", gives nullopt, and so
  // does one that overflows int64.
  static std::optional<std::int64_t> Integer(std::string_view word) {
    if (word.empty()) return std::nullopt;
    std::string_view digits = word;
    if (digits.front() == '+') digits.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
  }

  // The end of the line that "stream" ends: a line feed, or a carriage return and a
  // line feed.
  void StreamLineEnd() {
    // Two bytes are needed to tell CR LF from a lone CR. A lone CR is refused, as is anything
    // other than LF, and an LF as the last byte of a piece also asks for more text.
    if (at_ + 2 > text_.size()) More();
    if (text_[at_] == '\r' && text_[at_ + 1] == '\n') {
      at_ += 2;
    } else if (text_[at_] == '\n') {
      ++at_;
    } else {
      Fail("no line end after \"stream\"" + At(FileOffset()));
    }
  }

 private:
  // This is a hard failure when the whole file is already in view. Otherwise it throws TNeedMore,
  // which the caller catches to read a longer window and parse again from the start.
  [[noreturn]] void More() {
    if (wholeFile_) Fail("the file ends inside an object" + At(FileOffset()));
    throw TNeedMore{};
  }

  char Next() {
    if (at_ == text_.size()) More();
    return text_[at_++];
  }

  // Reads characters up to the first white space or delimiter. #xx gives one byte, so /A#20B is "A
  // B". A lone '/' gives an empty name. Reaching the end of text asks for more, since the name
  // might go on.
  std::string NameBody() {
    std::string name;
    while (true) {
      if (at_ == text_.size()) More();
      const char c = text_[at_];
      if (!IsRegular(c)) return name;
      ++at_;
      if (c == '#') {
        const int high = HexValue(Next());
        const int low = HexValue(Next());
        if (high < 0 || low < 0) Fail("a bad #xx in a name" + At(FileOffset()));
        name += static_cast<char>(high * 16 + low);
      } else {
        name += c;
      }
    }
  }

  // Balanced unescaped parentheses stay in the string: (a(b)c) yields a(b)c. depth counts the open
  // ones, so only the matching ')' ends the string.
  std::string LiteralBody() {
    ++at_;
    std::string bytes;
    int depth = 0;
    for (;;) {
      char c = Next();
      if (c == ')') {
        if (depth == 0) return bytes;
        --depth;
      } else if (c == '(') {
        ++depth;
      } else if (c == '\r') {
        // A line end in a string reads as one line feed.
        if (at_ == text_.size()) More();
        if (text_[at_] == '\n') ++at_;
        c = '\n';
      } else if (c == '\\') {
        c = Next();
        switch (c) {
          case 'n': c = '\n'; break;
          case 'r': c = '\r'; break;
          case 't': c = '\t'; break;
          case 'b': c = '\b'; break;
          case 'f': c = '\f'; break;
          // A backslash before CR, LF or CR LF joins the lines: the backslash and the line end are
          // both dropped.
          case '\r':
            if (at_ == text_.size()) More();
            if (text_[at_] == '\n') ++at_;
            continue;
          case '\n': continue;
          default:
            // Up to three octal digits are read: \101 gives 'A' (65), and a fourth digit is an
            // ordinary character. \777 keeps only its low eight bits, 255. Any other escaped
            // character stands for itself, so \( gives '('.
            if (c >= '0' && c <= '7') {
              int value = c - '0';
              for (int digits = 1; digits < 3; ++digits) {
                if (at_ == text_.size()) More();
                if (text_[at_] < '0' || text_[at_] > '7') break;
                value = value * 8 + (text_[at_++] - '0');
              }
              c = static_cast<char>(value & 0xFF);
            }
        }
      }
      bytes += c;
    }
  }

  // White space between digits is ignored. An odd count of digits pads the last one with 0, so
  // <4142 3> yields "AB" followed by 0x30.
  std::string HexBody() {
    ++at_;
    std::string bytes;
    int pending = -1;
    for (;;) {
      const char c = Next();
      if (c == '>') break;
      if (IsWhite(c)) continue;
      const int value = HexValue(c);
      if (value < 0) Fail("a bad character in a hexadecimal string" + At(FileOffset()));
      if (pending < 0) {
        pending = value;
      } else {
        bytes += static_cast<char>(pending * 16 + value);
        pending = -1;
      }
    }
    if (pending >= 0) bytes += static_cast<char>(pending * 16);
    return bytes;
  }

  // Keys must be names. A repeated key keeps its last value, through insert_or_assign. The closing
  // ">>" is checked as two characters, so a lone '>' fails.
  TPdfValue Dictionary(int depth) {
    at_ += 2;
    TPdfDictionaryValue entries;
    for (;;) {
      SkipWhite();
      if (text_[at_] == '>') {
        if (at_ + 1 >= text_.size()) More();
        if (text_[at_ + 1] != '>') Fail("\">>\" expected" + At(FileOffset()));
        at_ += 2;
        return TPdfValue{std::move(entries)};
      }
      if (text_[at_] != '/') Fail("a name expected as a dictionary key" + At(FileOffset()));
      ++at_;
      std::string key = NameBody();
      entries.insert_or_assign(std::move(key), Value(depth + 1));
    }
  }

  std::string_view text_;
  // base_ only shifts the offsets that are reported; text_ is always indexed from 0.
  std::uint64_t base_;
  bool wholeFile_;
  std::size_t at_ = 0;
};

// An entry whose value is null counts as missing, so "/Length null" reads as no /Length at all.
const TPdfValue* Find(const TPdfDictionaryValue& dictionary, std::string_view key) {
  const auto found = dictionary.find(key);
  return found == dictionary.end() || found->second.IsNull() ? nullptr : &found->second;
}

std::string ObjectName(std::int64_t number) { return "object " + std::to_string(number); }

// Whether a stream's /Filter is one the reader takes, and whether it deflates: none
// (or an empty array), or /FlateDecode as a name or an array of one.
bool Deflated(const TPdfValue& filter, const std::string& name) {
  // Any other name, or an array of more than one filter, fails here instead of returning false.
  if (filter.IsNull() || (filter.Array() != nullptr && filter.Array()->empty())) return false;
  const bool flate =
      (filter.Name() != nullptr && *filter.Name() == "FlateDecode") ||
      (filter.Array() != nullptr && filter.Array()->size() == 1 && filter.Array()->front().Name() != nullptr &&
       *filter.Array()->front().Name() == "FlateDecode");
  if (!flate) Fail(name + ": a filter other than /FlateDecode");
  return true;
}

// Whether `word` is an operand rather than an operator: a number or a keyword value.
bool IsOperandWord(std::string_view word) {
  if (word == "true" || word == "false" || word == "null") return true;
  std::string_view digits = word;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
  if (digits.empty()) return false;
  bool point = false;
  bool digit = false;
  for (const char c : digits) {
    if (c == '.' && !point) {
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  return digit;
}

}  // namespace

// The content text is scanned here for words, and every other token (names, strings, arrays,
// dictionaries) goes to a single whole-text TParser by moving its position, so that at and
// parser.Position() stay in step. Operands collect in current until an operator word ends the
// operation: "1 0 0 1 72 720 cm" gives one operation, cm, with six operands.
std::vector<TContentOperation> ReadContentOperations(std::string_view text) {
  std::vector<TContentOperation> operations;
  TContentOperation current;
  TParser parser(text, 0, true);
  std::size_t at = 0;
  for (;;) {
    // White space and comments between the tokens; the end may come here only.
    while (at < text.size()) {
      if (IsWhite(text[at])) {
        ++at;
      } else if (text[at] == '%') {
        while (at < text.size() && text[at] != '\n' && text[at] != '\r') ++at;
      } else {
        break;
      }
    }
    // This is the only place where the text may end. Inside a value the parser fails instead.
    if (at == text.size()) break;
    if (IsRegular(text[at])) {
      std::size_t end = at;
      while (end < text.size() && IsRegular(text[end])) ++end;
      const std::string_view word = text.substr(at, end - at);
      at = end;
      if (!IsOperandWord(word)) {
        // The data after ID is raw image bytes, not tokens, so BI and ID are refused rather than
        // read as operators.
        if (word == "BI" || word == "ID") Fail("an inline image" + At(at) + " is not read");
        current.Operator = std::string(word);
        // The operator takes the operands gathered since the previous one, and current is emptied
        // for the next.
        operations.push_back(std::move(current));
        current = {};
      } else if (word == "true" || word == "false") {
        current.Operands.push_back(TPdfValue{word == "true"});
      } else if (word == "null") {
        current.Operands.push_back(TPdfValue{});
      } else if (const std::optional<std::int64_t> integer = TParser::Integer(word)) {
        current.Operands.push_back(TPdfValue{*integer});
      } else {
        // A real; from_chars takes no plus sign.
        const std::string_view digits = word.front() == '+' ? word.substr(1) : word;
        double real = 0;
        const auto [last, error] = std::from_chars(digits.data(), digits.data() + digits.size(), real);
        if (error != std::errc() || last != digits.data() + digits.size()) Fail("a bad number" + At(at));
        current.Operands.push_back(TPdfValue{real});
      }
      continue;
    }
    parser.SetPosition(at);
    current.Operands.push_back(parser.Value());
    at = parser.Position();
  }
  // Operands with no operator after them, as in a content of just "1 0 0", fail.
  if (!current.Operands.empty()) Fail("the content ends with operands but no operator");
  return operations;
}

// Null unless the value holds a name. The pointer refers into this value and lives only as long as
// it does.
const std::string* TPdfValue::Name() const {
  const auto* name = std::get_if<TPdfNameValue>(&Value);
  return name != nullptr ? &name->Name : nullptr;
}

const std::string* TPdfValue::String() const {
  const auto* text = std::get_if<TPdfStringValue>(&Value);
  return text != nullptr ? &text->Bytes : nullptr;
}

// The size is measured once, by seeking to the end, and the stream stays open for later reads. A
// file that grows afterwards is read only up to this size.
TFileSource::TFileSource(const std::string& path) : path_(path), file_(path, std::ios::binary) {
  if (!file_) Fail("cannot open " + path);
  file_.seekg(0, std::ios::end);
  const std::streamoff end = file_.tellg();
  if (end < 0) Fail("cannot read " + path);
  size_ = static_cast<std::uint64_t>(end);
}

// Reads are clamped to the known size: a read that runs past the end gives fewer bytes, and one at
// or beyond the end gives none, so callers compare the returned size with what they asked for.
// clear() resets eof or fail bits left by an earlier read, so that seekg works again.
std::string TFileSource::Read(std::uint64_t offset, std::size_t count) {
  if (offset >= size_) return {};
  count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - offset));
  std::string bytes(count, '\0');
  file_.clear();
  file_.seekg(static_cast<std::streamoff>(offset));
  file_.read(bytes.data(), static_cast<std::streamsize>(count));
  if (static_cast<std::size_t>(file_.gcount()) != count) Fail("cannot read " + path_ + At(offset));
  return bytes;
}

// Same clamping as the file source: substr shortens a count that runs past the end.
std::string TMemorySource::Read(std::uint64_t offset, std::size_t count) {
  if (offset >= bytes_.size()) return {};
  return std::string(bytes_.substr(static_cast<std::size_t>(offset), count));
}

TPdfFileReader::TPdfFileReader(std::unique_ptr<TReadSource> source) : source_(std::move(source)) {
  // "startxref", its offset and "%%EOF" close the file; a little space is allowed
  // after them.
  const std::uint64_t size = source_->Size();
  // Only the last 1024 bytes are searched, and the last "startxref" among them is used. For a file
  // of 5000 bytes that is bytes 3976 to 4999.
  const std::uint64_t tailStart = size > 1024 ? size - 1024 : 0;
  const std::string tail = source_->Read(tailStart, 1024);
  const std::size_t mark = tail.rfind("startxref");
  if (mark == std::string::npos) Fail("no \"startxref\" near the end of the file");
  // mark + 9 skips the nine letters of "startxref". The base keeps the offsets in messages true to
  // the file.
  TParser parser(std::string_view(tail).substr(mark + 9), tailStart + mark + 9, true);
  const std::optional<std::int64_t> offset = TParser::Integer(parser.Word());
  // Here the offset only has to fall inside the file; parsing the section there checks the rest.
  if (!offset || *offset < 0 || static_cast<std::uint64_t>(*offset) >= size) {
    Fail("\"startxref\" gives no offset in the file");
  }
  std::vector<std::uint64_t> visited;
  ReadXrefSection(static_cast<std::uint64_t>(*offset), visited);
}

TPdfFileReader::~TPdfFileReader() = default;

// Parses one cross-reference table and its trailer at offset, then follows /Prev recursively.
// visited holds every offset taken so far: a repeated offset, or more than kMaxDepth sections, is
// taken for a loop. The window starts at 64 KiB and is quadrupled on TNeedMore, up to
// kMaxObjectText, and the section is parsed again from its start each time.
void TPdfFileReader::ReadXrefSection(std::uint64_t offset, std::vector<std::uint64_t>& visited) {
  if (std::find(visited.begin(), visited.end(), offset) != visited.end() || visited.size() > kMaxDepth) {
    Fail("the cross-reference sections run in a loop");
  }
  visited.push_back(offset);
  // Each subsection: its first number and count, then 20 bytes an entry.
  std::size_t length = 64 * 1024;
  for (;;) {
    const std::string text = source_->Read(offset, length);
    // whole is set when the read reached the file's end; the parser then fails rather than asking
    // for more.
    const bool whole = offset + text.size() >= source_->Size();
    try {
      TParser parser(text, offset, whole);
      parser.Expect("xref");
      std::map<std::int64_t, std::uint64_t> found;
      for (;;) {
        // Peeked, not taken: "trailer" ends the subsections and is consumed by Expect below.
        const std::string_view word = parser.Word(false);
        if (word == "trailer") break;
        const std::optional<std::int64_t> first = TParser::Integer(parser.Word());
        const std::optional<std::int64_t> count = TParser::Integer(parser.Word());
        if (!first || !count || *first < 0 || *count < 0) Fail("a bad cross-reference subsection" + At(offset));
        // SkipWhite runs only before a subsection's first record. Each record's own two
        // end-of-line bytes bring the position to the next record.
        parser.SkipWhite();
        for (std::int64_t i = 0; i < *count; ++i) {
          const std::size_t at = parser.Position();
          if (at + 20 > text.size()) {
            if (whole) Fail("the cross-reference table ends early");
            throw TNeedMore{};
          }
          const std::string_view entry = std::string_view(text).substr(at, 20);
          // A record is read by position, not by words: ten digits of offset, a space, five digits
          // of generation, a space, n or f, and two line-end bytes. "0000012345 00000 n\r\n" gives
          // offset 12345 for object first + i.
          const std::optional<std::int64_t> place = TParser::Integer(entry.substr(0, 10));
          const std::optional<std::int64_t> generation = TParser::Integer(entry.substr(11, 5));
          if (!place || !generation || entry[10] != ' ' || entry[16] != ' ' ||
              (entry[17] != 'n' && entry[17] != 'f')) {
            Fail("a bad cross-reference entry" + At(parser.FileOffset()));
          }
          // Free entries (f) are checked but not stored. A number listed twice in one section
          // keeps its later offset.
          if (entry[17] == 'n') found[*first + i] = static_cast<std::uint64_t>(*place);
          parser.SetPosition(at + 20);
        }
      }
      parser.Expect("trailer");
      const TPdfValue trailer = parser.Value();
      if (trailer.Dictionary() == nullptr) Fail("the trailer is no dictionary");
      // A newer section's entries stand over an older one's.
      for (const auto& [number, place] : found) offsets_.emplace(number, place);
      // Only the first section's trailer, the newest one, is kept, for /Root.
      const bool first = visited.size() == 1;
      if (first) trailer_ = *trailer.Dictionary();
      if (const TPdfValue* previous = Find(*trailer.Dictionary(), "Prev")) {
        if (previous->Integer() == nullptr || *previous->Integer() < 0) Fail("a bad /Prev in the trailer");
        ReadXrefSection(static_cast<std::uint64_t>(*previous->Integer()), visited);
      }
      return;
    } catch (const TNeedMore&) {
      if (whole || length >= kMaxObjectText) Fail("the cross-reference table ends early");
      length *= 4;
    }
  }
}

// Reads the object at its table offset, with a window that starts at 4 KiB and is quadrupled
// whenever parsing runs out, up to kMaxObjectText. The number found there must match the table's
// and be followed by a generation and "obj"; the generation itself is not compared. For a stream
// only the dictionary is parsed: the data offset is taken after the line end that follows
// "stream", and the length comes from /Length.
TPdfFileObject TPdfFileReader::Object(std::int64_t number) {
  const auto place = offsets_.find(number);
  if (place == offsets_.end()) Fail(ObjectName(number) + " is not in the cross-reference table");
  const std::uint64_t offset = place->second;
  TPdfFileObject object;
  std::size_t length = 4096;
  for (;;) {
    const std::string text = source_->Read(offset, length);
    const bool whole = offset + text.size() >= source_->Size();
    try {
      TParser parser(text, offset, whole);
      const std::optional<std::int64_t> found = TParser::Integer(parser.Word());
      const std::optional<std::int64_t> generation = TParser::Integer(parser.Word());
      if (found != number || !generation) {
        Fail(ObjectName(number) + " is not where the cross-reference table puts it" + At(offset));
      }
      parser.Expect("obj");
      object.Value = parser.Value();
      // After the value comes either "endobj" or "stream", and "stream" needs a dictionary before
      // it.
      const std::string_view keyword = parser.Word();
      if (keyword == "endobj") return object;
      if (keyword != "stream" || object.Value.Dictionary() == nullptr) {
        Fail(ObjectName(number) + ": \"endobj\" expected" + At(parser.FileOffset()));
      }
      parser.StreamLineEnd();
      object.IsStream = true;
      object.DataOffset = parser.FileOffset();
      break;
    } catch (const TNeedMore&) {
      if (length >= kMaxObjectText) Fail(ObjectName(number) + " is too large to read");
      length *= 4;
    }
  }
  const TPdfValue* lengthValue = Find(*object.Value.Dictionary(), "Length");
  // /Length may be an indirect reference; resolving it reads another object.
  const TPdfValue resolved = lengthValue != nullptr ? Resolve(*lengthValue) : TPdfValue{};
  if (resolved.Integer() == nullptr || *resolved.Integer() < 0) Fail(ObjectName(number) + ": no stream /Length");
  object.DataLength = static_cast<std::uint64_t>(*resolved.Integer());
  // Data at offset 1000 with /Length 500 needs a file of at least 1500 bytes.
  if (object.DataOffset + object.DataLength > source_->Size()) {
    Fail(ObjectName(number) + ": the stream data runs past the end of the file");
  }
  // The data must end where "endstream" follows.
  const std::uint64_t after = object.DataOffset + object.DataLength;
  // 64 bytes after the data are enough for a line end and the keyword; Word skips white space and
  // comments first.
  const std::string end = source_->Read(after, 64);
  TParser parser(end, after, true);
  if (parser.Word(true) != "endstream") {
    Fail(ObjectName(number) + ": the stream's /Length does not end at \"endstream\"");
  }
  return object;
}

// Follows references until a direct value is reached. A reference to a stream yields the stream's
// dictionary, since only the object's Value is kept. More than kMaxDepth hops, as when object 5
// holds 6 0 R and object 6 holds 5 0 R, count as a loop. A value that is not a reference is
// returned as it is.
TPdfValue TPdfFileReader::Resolve(const TPdfValue& value) {
  TPdfValue current = value;
  for (int step = 0; const TPdfReference* reference = current.Reference(); ++step) {
    if (step > kMaxDepth) Fail("references run in a loop");
    TPdfFileObject object = Object(reference->Number);
    if (object.IsStream) return object.Value;
    current = std::move(object.Value);
  }
  return current;
}

// Walks the page tree depth first from the catalog's /Pages, using an explicit stack rather than
// recursion. Kids are pushed in reverse so that they pop in order: Kids [4 0 R 7 0 R] visits 4 and
// its subtree before 7. seen refuses any node met twice, a page listed under two parents included.
// Nodes typed /Page are collected as pages.
std::vector<std::int64_t> TPdfFileReader::PageNumbers() {
  const TPdfValue* rootValue = Find(trailer_, "Root");
  // /Root must be a reference; a direct dictionary there is refused.
  if (rootValue == nullptr || rootValue->Reference() == nullptr) Fail("the trailer names no catalog");
  const TPdfValue root = Resolve(*rootValue);
  const TPdfValue* pagesValue = root.Dictionary() != nullptr ? Find(*root.Dictionary(), "Pages") : nullptr;
  if (pagesValue == nullptr || pagesValue->Reference() == nullptr) Fail("the catalog names no page tree");
  std::vector<std::int64_t> pages;
  std::set<std::int64_t> seen;
  // The nodes still to visit, each with its depth; Kids are taken in order.
  std::vector<std::pair<std::int64_t, int>> stack{{pagesValue->Reference()->Number, 0}};
  while (!stack.empty()) {
    const auto [number, depth] = stack.back();
    stack.pop_back();
    if (depth > kMaxDepth || !seen.insert(number).second) Fail("the page tree runs in a loop");
    const TPdfFileObject node = Object(number);
    const TPdfDictionaryValue* dictionary = node.Value.Dictionary();
    const TPdfValue* type = dictionary != nullptr ? Find(*dictionary, "Type") : nullptr;
    const std::string* typeName = type != nullptr ? type->Name() : nullptr;
    if (typeName != nullptr && *typeName == "Page") {
      pages.push_back(number);
      continue;
    }
    // A node without a /Type, or with a type other than Page or Pages, fails.
    if (typeName == nullptr || *typeName != "Pages") Fail(ObjectName(number) + " is neither a page nor a page tree node");
    const TPdfValue* kidsValue = Find(*dictionary, "Kids");
    // /Kids may be given by reference, but each of its items must itself be a reference.
    const TPdfValue kids = kidsValue != nullptr ? Resolve(*kidsValue) : TPdfValue{};
    if (kids.Array() == nullptr) Fail(ObjectName(number) + " has no /Kids");
    for (auto kid = kids.Array()->rbegin(); kid != kids.Array()->rend(); ++kid) {
      if (kid->Reference() == nullptr) Fail(ObjectName(number) + ": a kid that is no reference");
      stack.emplace_back(kid->Reference()->Number, depth + 1);
    }
  }
  return pages;
}

// Checks that an image is of a kind TRows can decode and records its shape. The kinds are a 1-bit
// stencil mask, 8-bit DeviceRGB, or Indexed over DeviceRGB at 1, 2, 4 or 8 bits with a string
// palette. /DecodeParms, /SMask, colour key masks and filters other than FlateDecode are refused.
TReadImage TPdfFileReader::Image(std::int64_t number) {
  const TPdfFileObject object = Object(number);
  const std::string name = ObjectName(number);
  if (!object.IsStream) Fail(name + " is no stream");
  const TPdfDictionaryValue& dictionary = *object.Value.Dictionary();
  // A missing key gives fallback when there is one. A key that is present but not an integer
  // fails, even when a fallback exists.
  const auto integer = [&](std::string_view key, std::optional<std::int64_t> fallback) -> std::int64_t {
    const TPdfValue* value = Find(dictionary, key);
    const TPdfValue resolved = value != nullptr ? Resolve(*value) : TPdfValue{};
    if (resolved.Integer() != nullptr) return *resolved.Integer();
    if (value == nullptr && fallback) return *fallback;
    Fail(name + ": no integer /" + std::string(key));
  };
  // Gives an empty string when the key is missing or not a name, so the /Subtype check below fails
  // in either case.
  const auto nameOf = [&](std::string_view key) -> std::string {
    const TPdfValue* value = Find(dictionary, key);
    const TPdfValue resolved = value != nullptr ? Resolve(*value) : TPdfValue{};
    return resolved.Name() != nullptr ? *resolved.Name() : std::string();
  };
  if (nameOf("Subtype") != "Image") Fail(name + " is no image");
  TReadImage image;
  image.Number = number;
  const std::int64_t width = integer("Width", std::nullopt);
  const std::int64_t height = integer("Height", std::nullopt);
  // Each side must be from 1 to 2^30 pixels, so a width of 0 or a negative height fails.
  if (width < 1 || height < 1 || width > (1 << 30) || height > (1 << 30)) Fail(name + ": a bad image size");
  image.Width = static_cast<int>(width);
  image.Height = static_cast<int>(height);
  if (Find(dictionary, "DecodeParms") != nullptr || Find(dictionary, "SMask") != nullptr) {
    Fail(name + ": /DecodeParms and /SMask are not read");
  }
  // The result is not needed here: Deflated fails on any other filter, and TRows reads /Filter
  // again to learn whether to inflate.
  if (const TPdfValue* filter = Find(dictionary, "Filter")) Deflated(Resolve(*filter), name);
  const TPdfValue* stencil = Find(dictionary, "ImageMask");
  // /ImageMask counts only as a direct boolean true. A missing key or false takes the colour image
  // path.
  if (stencil != nullptr && std::get_if<bool>(&stencil->Value) != nullptr && std::get<bool>(stencil->Value)) {
    image.StencilMask = true;
    // BitsPerComponent defaults to 1 for a stencil mask and must be 1 when it is given.
    image.BitsPerComponent = static_cast<int>(integer("BitsPerComponent", 1));
    if (image.BitsPerComponent != 1) Fail(name + ": a stencil mask of more than 1 bit");
    if (const TPdfValue* decode = Find(dictionary, "Decode")) {
      const TPdfValue resolved = Resolve(*decode);
      const TPdfArrayValue* pair = resolved.Array();
      if (pair == nullptr || pair->size() != 2 || (*pair)[0].Integer() == nullptr || (*pair)[1].Integer() == nullptr) {
        Fail(name + ": a bad /Decode");
      }
      // /Decode [1 0] inverts the mask, while [0 1] or any other integer pair leaves it as it is.
      // Reals such as [1.0 0.0] are refused above.
      image.DecodeInverted = *(*pair)[0].Integer() == 1 && *(*pair)[1].Integer() == 0;
    }
    return image;
  }
  if (Find(dictionary, "Decode") != nullptr) Fail(name + ": a /Decode on a colour image is not read");
  image.BitsPerComponent = static_cast<int>(integer("BitsPerComponent", std::nullopt));
  const TPdfValue* spaceValue = Find(dictionary, "ColorSpace");
  const TPdfValue space = spaceValue != nullptr ? Resolve(*spaceValue) : TPdfValue{};
  if (space.Name() != nullptr && *space.Name() == "DeviceRGB") {
    if (image.BitsPerComponent != 8) Fail(name + ": DeviceRGB of other than 8 bits");
  } else if (const TPdfArrayValue* indexed = space.Array();
             indexed != nullptr && indexed->size() == 4 && (*indexed)[0].Name() != nullptr &&
             (*(*indexed)[0].Name() == "Indexed" || *(*indexed)[0].Name() == "I")) {
    const TPdfValue base = Resolve((*indexed)[1]);
    const TPdfValue highest = Resolve((*indexed)[2]);
    if (base.Name() == nullptr || *base.Name() != "DeviceRGB") Fail(name + ": an indexed space not over DeviceRGB");
    if (highest.Integer() == nullptr || *highest.Integer() < 0 || *highest.Integer() > 255) {
      Fail(name + ": a bad highest index");
    }
    // [/Indexed /DeviceRGB 3 <...>] (or the short name /I) has a highest index from 0 to 255, and
    // the palette needs 3 x (highest + 1) bytes: 12 bytes for highest 3. A longer string is cut to
    // that size.
    const std::size_t tableBytes = 3 * static_cast<std::size_t>(*highest.Integer() + 1);
    const TPdfValue tableValue = Resolve((*indexed)[3]);
    // A table given by reference to a stream resolves to the stream's dictionary, not a string,
    // and is refused here.
    if (tableValue.String() == nullptr) Fail(name + ": a colour table that is no string is not read");
    const std::string& table = *tableValue.String();
    if (table.size() < tableBytes) Fail(name + ": the colour table is shorter than its highest index says");
    image.Palette.assign(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(tableBytes));
    image.Indexed = true;
    const int bits = image.BitsPerComponent;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8) Fail(name + ": indices of " + std::to_string(bits) + " bits");
  } else {
    Fail(name + ": a colour space other than DeviceRGB or Indexed over it");
  }
  // A /Mask that refers to another object is kept as that object's number for the caller. An array
  // there is a colour key mask and fails.
  if (const TPdfValue* mask = Find(dictionary, "Mask")) {
    if (mask->Reference() == nullptr) Fail(name + ": a colour key /Mask is not read");
    image.MaskNumber = mask->Reference()->Number;
  }
  return image;
}

// Joins a page's content streams, inflated, with a line feed between parts, so that a token at the
// end of one part does not run into one at the start of the next. A page without /Contents gives
// an empty text.
std::string TPdfFileReader::PageContent(std::int64_t page) {
  const TPdfFileObject object = Object(page);
  const TPdfDictionaryValue* dictionary = object.Value.Dictionary();
  if (dictionary == nullptr) Fail(ObjectName(page) + " is no page");
  std::string content;
  const TPdfValue* contents = Find(*dictionary, "Contents");
  if (contents == nullptr) return content;
  // One stream, or an array of them (given directly or by reference).
  TPdfValue parts = *contents;
  // A reference may point at the stream itself or at an array object. Object is read once to tell
  // which, and then again by AppendStreamData or Resolve.
  if (const TPdfReference* one = contents->Reference()) {
    if (Object(one->Number).IsStream) {
      AppendStreamData(one->Number, content);
      return content;
    }
    parts = Resolve(*contents);
  }
  if (parts.Array() == nullptr) Fail(ObjectName(page) + ": its /Contents is neither a stream nor an array");
  for (const TPdfValue& part : *parts.Array()) {
    if (part.Reference() == nullptr) Fail(ObjectName(page) + ": a part of its /Contents is no reference");
    if (!content.empty()) content += '\n';
    AppendStreamData(part.Reference()->Number, content);
  }
  return content;
}

// Appends one stream's data, raw or inflated with zlib, keeping the whole of data within
// kMaxContentBytes. Each check compares the new bytes with the room left, and min(data.size(),
// limit) keeps that subtraction from going below zero.
void TPdfFileReader::AppendStreamData(std::int64_t number, std::string& data) {
  const TPdfFileObject object = Object(number);
  const std::string name = ObjectName(number);
  if (!object.IsStream) Fail(name + " is no stream");
  const TPdfValue* filterValue = Find(*object.Value.Dictionary(), "Filter");
  const bool deflated = Deflated(filterValue != nullptr ? Resolve(*filterValue) : TPdfValue{}, name);
  if (Find(*object.Value.Dictionary(), "DecodeParms") != nullptr) Fail(name + ": /DecodeParms is not read");
  const auto tooLarge = [&] { Fail(name + ": more than " + std::to_string(kMaxContentBytes) + " bytes of content"); };
  if (!deflated) {
    // With a limit L and data already holding L - 10 bytes, a raw stream of 10 bytes fits and one
    // of 11 fails.
    if (object.DataLength > kMaxContentBytes - std::min(data.size(), kMaxContentBytes)) tooLarge();
    data += source_->Read(object.DataOffset, static_cast<std::size_t>(object.DataLength));
    return;
  }
  z_stream zlib;
  std::memset(&zlib, 0, sizeof zlib);
  if (inflateInit(&zlib) != Z_OK) Fail(name + ": zlib cannot start");
  // TEnd calls inflateEnd whenever the function leaves, normally or through a Fail, so zlib's
  // state is released on every path.
  struct TEnd {
    z_stream& Stream;
    ~TEnd() { inflateEnd(&Stream); }
  } end{zlib};
  std::uint64_t offset = object.DataOffset;
  std::uint64_t left = object.DataLength;
  std::string input;
  char out[16384];
  int status = Z_OK;
  // A new piece of kPiece bytes is read only once zlib has used all of the previous one, and
  // output is taken 16 KiB at a time. The loop stops at Z_STREAM_END, so any stream bytes after
  // the deflated data are not read.
  while (status != Z_STREAM_END) {
    if (zlib.avail_in == 0) {
      if (left == 0) Fail(name + ": the stream data ends inside the deflated data");
      const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece));
      input = source_->Read(offset, count);
      if (input.size() != count) Fail(name + ": the stream data ends early");
      offset += count;
      left -= count;
      zlib.next_in = reinterpret_cast<Bytef*>(input.data());
      zlib.avail_in = static_cast<uInt>(input.size());
    }
    zlib.next_out = reinterpret_cast<Bytef*>(out);
    zlib.avail_out = sizeof out;
    status = inflate(&zlib, Z_NO_FLUSH);
    // Z_BUF_ERROR with all input used only means zlib needs the next piece, which the loop then
    // reads. When none is left, the next round fails with "ends inside the deflated data".
    if (status != Z_OK && status != Z_STREAM_END && !(status == Z_BUF_ERROR && zlib.avail_in == 0)) {
      Fail(name + ": the stream data does not inflate (" +
           (zlib.msg != nullptr ? std::string(zlib.msg) : "zlib error " + std::to_string(status)) + ")");
    }
    const std::size_t made = sizeof out - zlib.avail_out;
    if (made > kMaxContentBytes - std::min(data.size(), kMaxContentBytes)) tooLarge();
    data.append(out, made);
  }
}

// Continues a running Adler-32 sum, so a sum can be carried across pieces: Adler32(Adler32(s, x),
// y) equals the sum of x followed by y. a is the low half and b the high half of the value; the
// usual start value is 1.
std::uint32_t Adler32(std::uint32_t adler, const std::uint8_t* data, std::size_t size) {
  // Sixteen lanes each sum every sixteenth byte, and each sums those sums; a
  // block's share of the second sum follows from them (the bytes' weights are
  // their distances from the block's end).
  constexpr std::uint32_t kBase = 65521;
  constexpr std::size_t kLanes = 16;
  // At most this many rounds a block: a lane's second sum stays below 2^32
  // (255 x 4096 x 4097 / 2).
  constexpr std::size_t kRounds = 4096;
  // a and b are kept in 64 bits: adding kLanes x rounds x a, with a below 65521 and rounds at most
  // 4096, stays far below 2^64.
  std::uint64_t a = adler & 0xFFFF;
  std::uint64_t b = adler >> 16;
  while (size >= kLanes) {
    const std::size_t rounds = std::min(size / kLanes, kRounds);
    std::uint32_t sums[kLanes] = {};
    std::uint32_t sumsOfSums[kLanes] = {};
    for (std::size_t round = 0; round < rounds; ++round, data += kLanes) {
      for (std::size_t lane = 0; lane < kLanes; ++lane) {
        sums[lane] += data[lane];
        sumsOfSums[lane] += sums[lane];
      }
    }
    // Byte `lane` of round r weighs kLanes x (rounds - r) - lane in the block.
    std::uint64_t blockA = 0;
    std::uint64_t blockB = 0;
    for (std::size_t lane = 0; lane < kLanes; ++lane) {
      blockA += sums[lane];
      // For a block of one round, sums and sumsOfSums both equal the bytes, so byte lane weighs 16
      // - lane. Byte 0 then counts 16 times in b and byte 15 once, as sixteen single steps would
      // give.
      blockB += kLanes * std::uint64_t{sumsOfSums[lane]} - lane * std::uint64_t{sums[lane]};
    }
    // The earlier a is added to b once for each byte of the block, hence kLanes x rounds x a
    // before the block's own share.
    b = (b + kLanes * rounds * a + blockB) % kBase;
    a = (a + blockA) % kBase;
    size -= kLanes * rounds;
  }
  // The last bytes, fewer than 16, go one at a time. They are reduced only at the end, because 15
  // bytes cannot make a or b overflow.
  for (std::size_t i = 0; i < size; ++i) {
    a += data[i];
    b += a;
  }
  return static_cast<std::uint32_t>((b % kBase) << 16 | (a % kBase));
}

// Keeps references to the reader and to the image, so both must outlive the TRows.
TPdfFileReader::TRows::TRows(TPdfFileReader& reader, const TReadImage& image)
    : reader_(reader), image_(image), zlib_(std::make_unique<z_stream>()) {
  const TPdfFileObject object = reader.Object(image.Number);
  offset_ = object.DataOffset;
  left_ = object.DataLength;
  // Image() let only /FlateDecode through, as a name or an array of one; an empty
  // array names no filter.
  const TPdfValue* filterValue = Find(*object.Value.Dictionary(), "Filter");
  const TPdfValue filter = filterValue != nullptr ? reader.Resolve(*filterValue) : TPdfValue{};
  // deflated_ follows from the filter's shape alone, because Image() has already refused every
  // other filter: a name or a non-empty array means FlateDecode.
  deflated_ = filter.Name() != nullptr || (filter.Array() != nullptr && !filter.Array()->empty());
  std::memset(zlib_.get(), 0, sizeof(z_stream));
  // The data is inflated as raw deflated data: its header and its check value are
  // read here, the check value summed as it comes out (see Adler32).
  if (deflated_ && inflateInit2(zlib_.get(), -15) != Z_OK) Fail(ObjectName(image.Number) + ": zlib cannot start");
}

// inflateEnd is called only when inflateInit2 was, which is when deflated_ is set; a failed start
// throws out of the constructor, so no destructor runs.
TPdfFileReader::TRows::~TRows() {
  if (deflated_) inflateEnd(zlib_.get());
}

// The next piece is read only when the current one is used up. At the end of the data count is 0
// and input_ becomes empty, which TakeByte and ReadBytes take as the end.
void TPdfFileReader::TRows::Fill() {
  if (inputUsed_ < input_.size()) return;
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(left_, kPiece));
  input_ = reader_.source_->Read(offset_, count);
  if (input_.size() != count) Fail(ObjectName(image_.Number) + ": the stream data ends early");
  inputUsed_ = 0;
  offset_ += count;
  left_ -= count;
}

bool TPdfFileReader::TRows::TakeByte(std::uint8_t& byte) {
  Fill();
  if (inputUsed_ == input_.size()) return false;
  byte = static_cast<std::uint8_t>(input_[inputUsed_++]);
  return true;
}

// Fills at most room bytes of out with one inflate call and returns; the caller learns how many
// came from zlib_->avail_out. The first call checks the two-byte zlib header here and switches
// zlib to raw inflation with the window the header names, so that the four-byte check value after
// the data is read and compared here too.
void TPdfFileReader::TRows::Inflate(std::uint8_t* out, std::size_t room) {
  const std::string name = ObjectName(image_.Number);
  const auto fail = [&name](const std::string& reason) {
    Fail(name + ": the stream data does not inflate (" + reason + ")");
  };
  const auto endsEarly = [&name] { Fail(name + ": the stream data ends inside the deflated data"); };
  if (!headerRead_) {
    // The two bytes before the deflated data, checked as zlib checks them.
    std::uint8_t method = 0;
    std::uint8_t flags = 0;
    if (!TakeByte(method) || !TakeByte(flags)) endsEarly();
    // The header, read as a big-endian 16-bit number, must be a multiple of 31: 0x78 0x9C gives
    // 30876 = 31 x 996.
    if ((method * 256u + flags) % 31 != 0) fail("incorrect header check");
    if ((method & 0x0F) != Z_DEFLATED) fail("unknown compression method");
    // The high four bits of the first byte are the window size less 8: 0x78 gives 7 + 8 = 15, a 32
    // KiB window. Sizes 8 to 15 are accepted.
    const int windowBits = (method >> 4) + 8;
    if (windowBits > 15) fail("invalid window size");
    // Bit 0x20 announces a preset dictionary, which is refused; the message carries zlib's status
    // number for that case.
    if ((flags & 0x20) != 0) fail("zlib error " + std::to_string(Z_NEED_DICT));
    if (inflateReset2(zlib_.get(), -windowBits) != Z_OK) Fail(name + ": zlib cannot start");
    headerRead_ = true;
  }
  Fill();
  // zlib reads straight from input_, and inputUsed_ is brought back in step from avail_in after
  // the call.
  zlib_->next_in = reinterpret_cast<Bytef*>(input_.data() + inputUsed_);
  zlib_->avail_in = static_cast<uInt>(input_.size() - inputUsed_);
  zlib_->next_out = out;
  zlib_->avail_out = static_cast<uInt>(room);
  const int status = inflate(zlib_.get(), Z_NO_FLUSH);
  inputUsed_ = input_.size() - zlib_->avail_in;
  // The sum covers exactly the bytes this call produced, room - avail_out of them.
  adler_ = Adler32(adler_, out, room - zlib_->avail_out);
  if (status == Z_STREAM_END) {
    // The check value: the Adler-32 sum of the inflated bytes, most significant
    // byte first. A byte changed in the data shows here at the latest.
    std::uint32_t stored = 0;
    // The four check bytes may straddle two pieces; TakeByte reads on into the next piece when it
    // has to.
    for (int k = 0; k < 4; ++k) {
      std::uint8_t byte = 0;
      if (!TakeByte(byte)) endsEarly();
      stored = (stored << 8) | byte;
    }
    if (stored != adler_) fail("incorrect data check");
    ended_ = true;
    return;
  }
  if (status == Z_OK) return;
  if (status == Z_BUF_ERROR && zlib_->avail_in == 0) {
    // No input left in this piece: the next one is read, unless the data is at
    // its end.
    if (left_ > 0) return;
    endsEarly();
  }
  // Any other status means corrupt data; zlib's own message is used when it gives one.
  fail(zlib_->msg != nullptr ? std::string(zlib_->msg) : "zlib error " + std::to_string(status));
}

// Gathers exactly count bytes into raw_, either by copying from the pieces of undeflated data or
// by repeated Inflate calls. Each call asks for at most 2^30 bytes, so that the count fits zlib's
// unsigned int.
void TPdfFileReader::TRows::ReadBytes(std::size_t count) {
  raw_.resize(count);
  std::size_t made = 0;
  while (made < count) {
    if (!deflated_) {
      Fill();
      if (inputUsed_ == input_.size()) Fail(ObjectName(image_.Number) + ": the image data ends before its last row");
      const std::size_t take = std::min(count - made, input_.size() - inputUsed_);
      std::memcpy(raw_.data() + made, input_.data() + inputUsed_, take);
      inputUsed_ += take;
      made += take;
      continue;
    }
    // Rows asked for after the check value was read mean that the data holds fewer rows than the
    // image size says.
    if (ended_) Fail(ObjectName(image_.Number) + ": the image data ends before its last row");
    const std::size_t room = std::min<std::size_t>(count - made, std::size_t{1} << 30);
    Inflate(raw_.data() + made, room);
    made += room - zlib_->avail_out;
  }
}

namespace {

// Writes the pixels of `count` bytes of packed samples: each byte's pixels are a
// `Stride`-byte run of `table`, looked up whole.
template <std::size_t Stride>
void ExpandBytes(const std::uint8_t* bytes, std::size_t count, const std::uint8_t* table, std::uint8_t* out) {
  for (std::size_t i = 0; i < count; ++i, out += Stride) std::memcpy(out, table + Stride * bytes[i], Stride);
}

}  // namespace

void TPdfFileReader::TRows::MakeByteTable() {
  // A byte of samples holds 8 / bits of them; for each of the 256 bytes the pixels
  // they make are written down once, so that a row is made a byte at a time.
  const int bits = image_.BitsPerComponent;
  const int perByte = 8 / bits;
  const unsigned sampleMask = (1u << bits) - 1;
  const std::size_t pixelBytes = image_.StencilMask ? 1 : 3;
  const std::size_t colours = image_.Palette.size() / 3;
  byteTable_.assign(256 * perByte * pixelBytes, 0);
  bytePastTable_.assign(256, 0);
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (int k = 0; k < perByte; ++k) {
      // Samples are packed from the most significant bits: at 2 bits, byte 0xB4 (10 11 01 00)
      // gives samples 2, 3, 1 and 0.
      const unsigned sample = (byte >> (8 - bits * (k + 1))) & sampleMask;
      std::uint8_t* const out = byteTable_.data() + (byte * perByte + k) * pixelBytes;
      // A stencil pixel is 1 when its bit is set, or when its bit is clear if /Decode inverted the
      // mask.
      if (image_.StencilMask) {
        *out = static_cast<std::uint8_t>((sample != 0) != image_.DecodeInverted ? 1 : 0);
      } else if (sample < colours) {
        std::memcpy(out, image_.Palette.data() + 3 * sample, 3);
      } else {
        // An index past the palette leaves its pixel zeroed and marks the whole byte, so Next can
        // refuse a row without testing each sample.
        bytePastTable_[byte] = 1;
      }
    }
  }
}

// Returns the next row: raw_ itself for 8-bit RGB, or else row_ expanded through the byte table,
// with one byte per pixel for a stencil mask and three for Indexed. The returned buffer's contents
// are replaced by the next call.
const std::vector<std::uint8_t>& TPdfFileReader::TRows::Next() {
  if (rowsRead_ >= image_.Height) Fail(ObjectName(image_.Number) + ": more rows asked for than the image has");
  const std::size_t width = static_cast<std::size_t>(image_.Width);
  ++rowsRead_;
  if (!image_.StencilMask && !image_.Indexed) {
    ReadBytes(3 * width);
    return raw_;
  }
  const int bits = image_.BitsPerComponent;
  // Each row starts on a byte boundary: 10 pixels take (40 + 7) / 8 = 5 bytes at 4 bits, and 2
  // bytes at 1 bit.
  ReadBytes((width * static_cast<std::size_t>(bits) + 7) / 8);
  const std::size_t pixelBytes = image_.StencilMask ? 1 : 3;
  row_.resize(pixelBytes * width);
  // The table is built once, on the first row that needs it.
  if (byteTable_.empty()) MakeByteTable();
  // The bytes whose every sample is a pixel, through the table; then the samples of
  // a last byte the row fills only in part (the rest is padding, not read).
  const std::size_t perByte = 8 / static_cast<std::size_t>(bits);
  const std::size_t whole = width / perByte;
  const std::uint8_t* const table = byteTable_.data();
  // The stride is pixels per byte times bytes per pixel. Indexed at 8, 4, 2 and 1 bits gives 3, 6,
  // 12 and 24, and a stencil mask (1 bit, 1 byte per pixel) gives 8. Making it a template argument
  // gives memcpy a size known at compile time.
  switch (perByte * pixelBytes) {
    case 3: ExpandBytes<3>(raw_.data(), whole, table, row_.data()); break;
    case 6: ExpandBytes<6>(raw_.data(), whole, table, row_.data()); break;
    case 12: ExpandBytes<12>(raw_.data(), whole, table, row_.data()); break;
    case 24: ExpandBytes<24>(raw_.data(), whole, table, row_.data()); break;
    default: ExpandBytes<8>(raw_.data(), whole, table, row_.data()); break;  // a stencil mask
  }
  bool pastTable = false;
  if (!image_.StencilMask) {
    std::uint8_t past = 0;
    // Whole bytes are checked through bytePastTable_. The last, partial byte is checked below
    // sample by sample, because its padding bits may hold any value.
    for (std::size_t i = 0; i < whole; ++i) past |= bytePastTable_[raw_[i]];
    pastTable = past != 0;
  }
  // 10 pixels at 1 bit give whole = 1 and rest = 2, so the second byte yields two pixels; at 4
  // bits, whole = 5 and rest = 0.
  const std::size_t rest = width - whole * perByte;
  if (rest > 0) {
    // The last byte's pixels are the first `rest` of its entry in the table.
    const std::uint8_t last = raw_[whole];
    std::memcpy(row_.data() + whole * perByte * pixelBytes, table + last * perByte * pixelBytes, rest * pixelBytes);
    const unsigned sampleMask = (1u << bits) - 1;
    const std::size_t colours = image_.Palette.size() / 3;
    for (std::size_t k = 0; k < rest && !image_.StencilMask; ++k) {
      if (((unsigned{last} >> (8 - bits * static_cast<int>(k + 1))) & sampleMask) >= colours) pastTable = true;
    }
  }
  if (pastTable) {
    // rowsRead_ was counted before the row was read, so the first row is reported as row 1.
    Fail(ObjectName(image_.Number) + ": row " + std::to_string(rowsRead_) + " indexes past the colour table");
  }
  return row_;
}

// Called after the last row. Undeflated data must be used up exactly, and deflated data must end
// right there with a matching check value. It inflates one byte at a time, and any byte produced
// means the data holds more than its rows.
void TPdfFileReader::TRows::CheckEnd() {
  const std::string name = ObjectName(image_.Number);
  if (!deflated_) {
    if (inputUsed_ != input_.size() || left_ != 0) Fail(name + ": the image data holds more than its rows");
    return;
  }
  // The deflated data must end here, its check value read: a byte changed in it
  // shows at the latest in the Adler-32 sum at its end.
  while (!ended_) {
    std::uint8_t spare = 0;
    Inflate(&spare, 1);
    if (zlib_->avail_out == 0) Fail(name + ": the image data holds more than its rows");
  }
}

}  // namespace tarnwell::pdf
