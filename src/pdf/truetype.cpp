/*
 * Reads a TrueType font from its file bytes and can write out a subset of it. The constructor
 * checks the header and table directory, keeps only the directory entries that lie inside the
 * file, and reads the head, hhea, maxp, OS/2 and post fields it needs. It then picks one Unicode
 * cmap subtable and the PostScript name. GlyphFor, Advance, LeftBearing and GlyphRange later read
 * straight from bytes_ and depend on the bounds checked at construction. Subset copies the chosen
 * glyphs, renumbers composite components, and rebuilds loca, hmtx, head, hhea, maxp and post into
 * a new file with a sorted, checksummed table directory.
 */
#include "pdf/truetype.h"

#include <algorithm>
#include <unordered_map>

#include "pdf/errors.h"

namespace tarnwell::pdf {

namespace {

// Every refusal goes through here, so each message carries the "TTrueTypeFont: " prefix that the
// header documents.
[[noreturn]] void Refuse(const std::string& why) { throw EPdfInvalidValue("TTrueTypeFont: " + why); }

// Big-endian fields, read from a range already checked by the caller.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
// Reinterprets the 16 bits as two's complement, so the bytes FF FE read as -2.
std::int16_t S16(const std::uint8_t* p) { return static_cast<std::int16_t>(U16(p)); }
// Each byte is widened to 32 bits before shifting, so p[0] << 24 cannot overflow a signed int when
// p[0] >= 0x80.
std::uint32_t U32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Overwrites bytes already present: at + 1 must be below out.size(), which is why copied tables
// are patched only at offsets their minimum lengths guarantee.
void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint16_t value) {
  out[at] = static_cast<std::uint8_t>(value >> 8);
  out[at + 1] = static_cast<std::uint8_t>(value);
}
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  PutU16(out, at, static_cast<std::uint16_t>(value >> 16));
  PutU16(out, at + 2, static_cast<std::uint16_t>(value));
}
// Grows the vector, unlike PutU16, which patches a field already reserved.
void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value));
}
void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  AppendU16(out, static_cast<std::uint16_t>(value >> 16));
  AppendU16(out, static_cast<std::uint16_t>(value));
}

// The sum of the table's big-endian 32-bit words, the last one padded with zeros.
std::uint32_t TableChecksum(const std::vector<std::uint8_t>& table) {
  // The sum is unsigned and wraps modulo 2^32, as the checksum needs.
  std::uint32_t sum = 0;
  for (std::size_t at = 0; at < table.size(); at += 4) {
    std::uint32_t word = 0;
    // Bytes past the end count as zero, so a 5-byte table adds its first word and then byte 4
    // followed by three zero bytes.
    for (std::size_t i = 0; i < 4; ++i) word = (word << 8) | (at + i < table.size() ? table[at + i] : 0);
    sum += word;
  }
  return sum;
}

// Flags of a composite glyph's component record.
constexpr std::uint16_t kArgsAreWords = 0x0001;
constexpr std::uint16_t kHasScale = 0x0008;
constexpr std::uint16_t kMoreComponents = 0x0020;
constexpr std::uint16_t kHasXYScale = 0x0040;
constexpr std::uint16_t kHasTwoByTwo = 0x0080;

// Calls `visit` with the offset (within the glyph) of the glyph number of each
// component of a composite glyph, stopping at the first record that would reach
// past the glyph.
template <typename Visit>
void ForEachComponent(const std::uint8_t* glyph, std::size_t length, Visit visit) {
  // A glyph header is 10 bytes (contour count and bounding box), and only a negative contour count
  // marks a composite, so simple and empty glyphs produce no calls.
  if (length < 10 || S16(glyph) >= 0) return;
  std::size_t at = 10;
  for (;;) {
    if (at + 4 > length) return;
    const std::uint16_t flags = U16(glyph + at);
    // Each record holds flags (2), a glyph number (2) and two arguments of 1 or 2 bytes each, then
    // one optional transform. For example, flags 0x0009 (word arguments with one scale) give 4 + 4
    // + 2 = 10 bytes.
    std::size_t size = 4 + ((flags & kArgsAreWords) ? 4 : 2);
    if (flags & kHasScale) size += 2;
    else if (flags & kHasXYScale) size += 4;
    else if (flags & kHasTwoByTwo) size += 8;
    // A truncated record ends the walk without visiting it, so `visit` never receives an offset
    // whose two bytes lie outside the glyph.
    if (at + size > length) return;
    // The glyph number follows the 2-byte flags field.
    visit(at + 2);
    if (!(flags & kMoreComponents)) return;
    at += size;
  }
}

}  // namespace

TTrueTypeFont::TTrueTypeFont(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {
  if (bytes_.size() < 12) Refuse("too short");
  const std::uint32_t version = U32(bytes_.data());
  if (version == 0x74746366) Refuse("a font collection");  // "ttcf"
  if (version == 0x4F54544F) Refuse("CFF outlines");       // "OTTO"
  if (version != 0x00010000 && version != 0x74727565) Refuse("not a TrueType font");  // or "true"
  // The table count is at most 65535, so 12 + count * 16 below cannot overflow.
  const std::size_t count = U16(bytes_.data() + 4);
  // The directory is a 12-byte header followed by one 16-byte entry per table: tag, checksum,
  // offset, length.
  if (12 + count * 16 > bytes_.size()) Refuse("table directory cut short");
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* const entry = bytes_.data() + 12 + i * 16;
    const TTable table{U32(entry + 8), U32(entry + 12)};
    // Entries reaching past the file are dropped rather than refused, so Find then reports a
    // length of 0 for them. Offset is tested first so that size - Offset cannot underflow.
    if (table.Offset > bytes_.size() || table.Length > bytes_.size() - table.Offset) continue;
    tables_.emplace_back(std::string(reinterpret_cast<const char*>(entry), 4), table);
  }

  const TTable head = Find("head");
  const TTable hhea = Find("hhea");
  const TTable maxp = Find("maxp");
  hmtx_ = Find("hmtx");
  loca_ = Find("loca");
  glyf_ = Find("glyf");
  // The minimum lengths cover every field read below: head up to offset 52, hhea up to 36, and
  // maxp up to 6.
  if (head.Length < 54) Refuse("no head table");
  if (hhea.Length < 36) Refuse("no hhea table");
  if (maxp.Length < 6) Refuse("no maxp table");
  // glyf only has to be present, not long. An empty glyf leaves every glyph empty, because
  // GlyphRange refuses an end past its length.
  if (std::none_of(tables_.begin(), tables_.end(), [](const auto& table) { return table.first == "glyf"; })) {
    Refuse("no glyf table");
  }
  const std::uint8_t* const h = bytes_.data() + head.Offset;
  unitsPerEm_ = U16(h + 18);
  // unitsPerEm is checked to lie between 16 and 16384, so callers can divide by it.
  if (unitsPerEm_ < 16 || unitsPerEm_ > 16384) Refuse("units per em out of range");
  metrics_.XMin = S16(h + 36);
  metrics_.YMin = S16(h + 38);
  metrics_.XMax = S16(h + 40);
  metrics_.YMax = S16(h + 42);
  // indexToLocFormat 1 selects 32-bit loca entries; any other value is read as 16-bit entries.
  longOffsets_ = S16(h + 50) == 1;
  glyphCount_ = U16(bytes_.data() + maxp.Offset + 4);
  if (glyphCount_ == 0) Refuse("no glyphs");
  const std::uint8_t* const hh = bytes_.data() + hhea.Offset;
  metrics_.Ascent = S16(hh + 4);
  metrics_.Descent = S16(hh + 6);
  metricCount_ = U16(hh + 34);
  // Keeping metricCount_ between 1 and glyphCount_ means Advance's metricCount_ - 1 never wraps.
  if (metricCount_ == 0 || metricCount_ > glyphCount_) Refuse("bad number of metrics");
  if (hmtx_.Length < std::size_t{metricCount_} * 4) Refuse("hmtx table cut short");
  // loca has one more entry than there are glyphs. For example, 100 glyphs with short offsets need
  // 202 bytes, which lets GlyphRange read entry glyph + 1 unchecked.
  if (loca_.Length < (std::size_t{glyphCount_} + 1) * (longOffsets_ ? 4 : 2)) Refuse("loca table cut short");

  // CapHeight falls back to Ascent when OS/2 has no sCapHeight field.
  metrics_.CapHeight = metrics_.Ascent;
  const TTable os2 = Find("OS/2");
  // Ten bytes cover usWeightClass at offset 4 and fsType at offset 8.
  if (os2.Length >= 10) {
    const std::uint8_t* const o = bytes_.data() + os2.Offset;
    metrics_.Weight = U16(o + 4);
    const std::uint16_t fsType = U16(o + 8);
    // Without an OS/2 table, embeddable_ keeps its default of true.
    embeddable_ = (fsType & 0x000F) != 0x0002 && (fsType & 0x0200) == 0;
    // sCapHeight exists only from OS/2 version 2, at offset 88.
    if (U16(o) >= 2 && os2.Length >= 90) metrics_.CapHeight = S16(o + 88);
  }
  const TTable post = Find("post");
  if (post.Length >= 16) {
    const std::uint8_t* const p = bytes_.data() + post.Offset;
    // italicAngle is a signed 16.16 fixed-point value: 0xFFF48000 reads as -753664, and -753664 /
    // 65536 gives -11.5 degrees.
    metrics_.ItalicAngle = static_cast<std::int32_t>(U32(p + 4)) / 65536.0;
    metrics_.FixedPitch = U32(p + 12) != 0;
  }
  // Both readers use Find, so they must run after tables_ has been filled.
  ReadCharacterMap();
  ReadNames();
}

// A linear search returning the first entry with the tag. A missing tag gives Offset 0 and Length
// 0, which callers treat as absent.
TTrueTypeFont::TTable TTrueTypeFont::Find(std::string_view tag) const {
  for (const auto& [name, table] : tables_) {
    if (name == tag) return table;
  }
  return {};
}

void TTrueTypeFont::ReadCharacterMap() {
  const TTable cmap = Find("cmap");
  if (cmap.Length < 4) return;  // a font that maps no character, such as an embedded subset
  const std::uint8_t* const base = bytes_.data() + cmap.Offset;
  // After the 4-byte cmap header come `count` encoding records of 8 bytes each. The loop also
  // stops where the records would pass the table's end.
  const std::size_t count = U16(base + 2);
  // The best Unicode subtable: full repertoire (format 12) before the basic plane
  // (format 4), Windows before Unicode platform.
  int best = 0;
  for (std::size_t i = 0; i < count && 4 + i * 8 + 8 <= cmap.Length; ++i) {
    const std::uint8_t* const record = base + 4 + i * 8;
    const std::uint16_t platform = U16(record);
    const std::uint16_t encoding = U16(record + 2);
    const std::size_t offset = U32(record + 4);
    // Reading the 2-byte format needs 4 bytes there, and this check also keeps cmap.Length -
    // offset from underflowing below.
    if (offset + 4 > cmap.Length) continue;
    const std::uint16_t format = U16(base + offset);
    // Platform 0 counts as Unicode in any encoding; platform 3 counts only with encoding 1 (basic
    // plane) or 10 (full repertoire).
    const bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
    if (!unicode || (format != 4 && format != 12)) continue;
    // The subtable's length must lie within cmap.
    const std::size_t length = format == 4 ? U16(base + offset + 2)
                                           : (offset + 8 <= cmap.Length ? U32(base + offset + 4) : SIZE_MAX);
    // SIZE_MAX stands for a format 12 length field that itself lies outside cmap, and it always
    // fails this test. The lower bounds are the fixed header sizes of the two formats.
    if (length > cmap.Length - offset || length < (format == 4 ? 14u : 16u)) continue;
    // The ranks are: format 12 Windows 5, format 12 Unicode 4, format 4 Windows 3, format 4
    // Unicode 2. Because the comparison is strict, the first subtable of the highest rank wins.
    const int rank = (format == 12 ? 4 : 2) + (platform == 3 ? 1 : 0);
    if (rank > best) {
      best = rank;
      mapOffset_ = cmap.Offset + offset;
      mapFormat_ = format;
    }
  }
  // With no usable subtable, mapFormat_ stays 0 and GlyphFor returns 0 for every character.
  if (best == 0) return;
  // Checks once that the subtable's arrays lie within its length, so GlyphFor need not.
  const std::uint8_t* const map = bytes_.data() + mapOffset_;
  if (mapFormat_ == 4) {
    const std::size_t segments = U16(map + 6) / 2;
    // Format 4 has 14 header bytes, a 2-byte pad, and four arrays of 2 bytes per segment, so 10
    // segments need 96 bytes.
    if (16 + segments * 8 > U16(map + 2)) Refuse("character map cut short");
  } else {
    const std::size_t groups = U32(map + 12);
    // The subtraction cannot wrap, because ReadCharacterMap already required a length of at least
    // 16. Each group takes 12 bytes after the 16-byte header.
    if (groups > (U32(map + 4) - 16) / 12) Refuse("character map cut short");
  }
}

std::uint16_t TTrueTypeFont::GlyphFor(char32_t c) const {
  if (mapFormat_ == 0) return 0;
  const std::uint8_t* const map = bytes_.data() + mapOffset_;
  std::uint32_t glyph = 0;
  if (mapFormat_ == 12) {
    // This is a binary search over groups of start code, end code and first glyph, which assumes
    // the groups are sorted by start code.
    std::size_t low = 0;
    std::size_t high = U32(map + 12);
    while (low < high) {
      const std::size_t middle = (low + high) / 2;
      const std::uint8_t* const group = map + 16 + middle * 12;
      if (c < U32(group)) {
        high = middle;
      } else if (c > U32(group + 4)) {
        low = middle + 1;
      } else {
        // The glyph is found by offset from the group's first glyph. For example, a group
        // 0x41..0x5A starting at glyph 36 maps 0x43 to 38.
        glyph = U32(group + 8) + (static_cast<std::uint32_t>(c) - U32(group));
        break;
      }
    }
  } else if (c <= 0xFFFF) {
    const std::size_t length = U16(map + 2);
    const std::size_t segments = U16(map + 6) / 2;
    const std::uint8_t* const ends = map + 14;
    // The + 2 skips the reserved pad that sits between the end codes and the start codes.
    const std::uint8_t* const starts = ends + segments * 2 + 2;
    const std::uint8_t* const deltas = starts + segments * 2;
    const std::uint8_t* const ranges = deltas + segments * 2;
    for (std::size_t s = 0; s < segments; ++s) {
      // Segments are scanned in order; the first one whose end code reaches `c` decides the
      // result, and if it starts above `c` the character is unmapped.
      if (c > U16(ends + s * 2)) continue;
      const std::uint16_t start = U16(starts + s * 2);
      if (c < start) break;
      const std::uint16_t delta = U16(deltas + s * 2);
      const std::uint16_t range = U16(ranges + s * 2);
      if (range == 0) {
        // idDelta is added modulo 65536, so c 0x41 with delta 0xFFE3 gives 0x24, which is glyph
        // 36.
        glyph = (c + delta) & 0xFFFF;
      } else {
        // idRangeOffset counts from its own slot in the array, not from the subtable's start. This
        // offset is the one ReadCharacterMap could not check, so it is checked against the
        // subtable length here.
        const std::size_t at = static_cast<std::size_t>(ranges + s * 2 - map) + range + 2 * (c - start);
        if (at + 2 <= length) {
          const std::uint16_t raw = U16(map + at);
          // An entry of 0 in the glyph array means the missing glyph, and the delta is not applied
          // to it.
          if (raw != 0) glyph = (raw + delta) & 0xFFFF;
        }
      }
      break;
    }
  }
  // Glyph numbers at or past glyphCount_ fall back to glyph 0.
  return glyph < glyphCount_ ? static_cast<std::uint16_t>(glyph) : 0;
}

std::uint16_t TTrueTypeFont::Advance(std::uint16_t glyph) const {
  // Glyphs past the last full metric share its advance. With 3 metrics, glyph 7 reads entry 2.
  const std::size_t entry = std::min<std::size_t>(glyph, metricCount_ - 1u);
  return U16(bytes_.data() + hmtx_.Offset + entry * 4);
}

std::int16_t TTrueTypeFont::LeftBearing(std::uint16_t glyph) const {
  // Glyphs with a full metric take the bearing stored in the second half of their 4-byte record.
  if (glyph < metricCount_) return S16(bytes_.data() + hmtx_.Offset + std::size_t{glyph} * 4 + 2);
  // After the full records comes an array of 2-byte bearings, one per remaining glyph. Only the
  // full records were checked at construction, so this read is bounded here and gives 0 when
  // outside.
  const std::size_t at = std::size_t{metricCount_} * 4 + (std::size_t{glyph} - metricCount_) * 2;
  return at + 2 <= hmtx_.Length ? S16(bytes_.data() + hmtx_.Offset + at) : 0;
}

std::pair<std::size_t, std::size_t> TTrueTypeFont::GlyphRange(std::uint16_t glyph) const {
  if (glyph >= glyphCount_) return {0, 0};
  const std::uint8_t* const loca = bytes_.data() + loca_.Offset;
  std::size_t begin = 0;
  std::size_t end = 0;
  if (longOffsets_) {
    begin = U32(loca + std::size_t{glyph} * 4);
    end = U32(loca + std::size_t{glyph} * 4 + 4);
  } else {
    // Short loca entries store half the offset, so each value is doubled.
    begin = std::size_t{U16(loca + std::size_t{glyph} * 2)} * 2;
    end = std::size_t{U16(loca + std::size_t{glyph} * 2 + 2)} * 2;
  }
  // Equal offsets mark a glyph with no outline. Reversed offsets, or an end past glyf, are also
  // treated as empty.
  if (begin >= end || end > glyf_.Length) return {0, 0};
  // The result is the glyph's offset within the whole file, not within glyf, together with its
  // length.
  return {glyf_.Offset + begin, end - begin};
}

void TTrueTypeFont::ReadNames() {
  const TTable name = Find("name");
  if (name.Length < 6) return;
  const std::uint8_t* const base = bytes_.data() + name.Offset;
  // `strings` is the offset from the table's start to the string storage; each record's own offset
  // is added to it.
  const std::size_t count = U16(base + 2);
  const std::size_t strings = U16(base + 4);
  std::string found;
  for (std::size_t i = 0; i < count && 6 + i * 12 + 12 <= name.Length; ++i) {
    const std::uint8_t* const record = base + 6 + i * 12;
    const std::uint16_t platform = U16(record);
    // Only name 6 records are considered, and only on platform 1 or platform 3.
    if (U16(record + 6) != 6 || (platform != 1 && platform != 3)) continue;
    const std::size_t length = U16(record + 8);
    const std::size_t offset = strings + U16(record + 10);
    if (offset + length > name.Length) continue;
    std::string text;
    // Windows names are UTF-16; a PostScript name is ASCII, so the low bytes suffice.
    const std::size_t step = platform == 3 ? 2 : 1;
    // For platform 3, the step of 2 starting at index 1 takes the low byte of each big-endian
    // UTF-16 unit. Any character other than a letter, digit or "-" is dropped.
    for (std::size_t at = step - 1; at < length; at += step) {
      const char c = static_cast<char>(base[offset + at]);
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') text += c;
    }
    if (!text.empty()) {
      found = text.substr(0, 63);
      // A Windows record ends the search. A platform 1 record is kept only until a later Windows
      // record replaces it.
      if (platform == 3) break;
    }
  }
  // When no record yields any text, postScriptName_ keeps its default of "Font".
  if (!found.empty()) postScriptName_ = found;
}

std::vector<std::uint8_t> TTrueTypeFont::Subset(std::vector<std::uint16_t>& glyphs) const {
  // Glyph data, composites' components appended to the list as they are met.
  std::unordered_map<std::uint16_t, std::uint16_t> appended;  // original -> new, for components
  std::vector<std::uint8_t> glyf;
  std::vector<std::uint32_t> offsets;
  // The bound is reread on every pass, so components appended during the loop are copied too,
  // along with their own components.
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    offsets.push_back(static_cast<std::uint32_t>(glyf.size()));
    const auto [at, length] = GlyphRange(glyphs[i]);
    const std::size_t begin = glyf.size();
    glyf.insert(glyf.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at),
                bytes_.begin() + static_cast<std::ptrdiff_t>(at + length));
    // Component fields sit at the same offsets in the copy as in the original, so each visited
    // offset can be patched in glyf at begin + field.
    ForEachComponent(bytes_.data() + at, length, [&](std::size_t field) {
      const std::uint16_t original = U16(bytes_.data() + at + field);
      // A component's new number is the index it will occupy. `appended` records only components,
      // so each one is added once even when several composites use it, and it is not matched
      // against glyphs the caller listed.
      auto [entry, added] = appended.try_emplace(original, static_cast<std::uint16_t>(glyphs.size()));
      if (added) {
        // This limit keeps every new number within 16 bits.
        if (glyphs.size() >= 0xFFFF) Refuse("too many glyphs");
        // A component number outside the font is copied as glyph 0, but it still takes its own new
        // index.
        glyphs.push_back(original < glyphCount_ ? original : 0);
      }
      PutU16(glyf, begin + field, entry->second);
    });
    while (glyf.size() % 4 != 0) glyf.push_back(0);
  }
  // The closing offset ends the last glyph, so loca gets count + 1 entries of 32 bits each, which
  // matches the long format set in head.
  offsets.push_back(static_cast<std::uint32_t>(glyf.size()));
  const auto count = static_cast<std::uint16_t>(glyphs.size());

  std::vector<std::uint8_t> loca;
  for (const std::uint32_t offset : offsets) AppendU32(loca, offset);
  std::vector<std::uint8_t> hmtx;
  // Every glyph gets a full advance-and-bearing record, which is why numberOfHMetrics is set to
  // count below.
  for (const std::uint16_t glyph : glyphs) {
    AppendU16(hmtx, Advance(glyph));
    AppendU16(hmtx, static_cast<std::uint16_t>(LeftBearing(glyph)));
  }
  // A missing table is copied as an empty vector.
  const auto copy = [this](std::string_view tag) {
    const TTable table = Find(tag);
    return std::vector<std::uint8_t>(bytes_.begin() + static_cast<std::ptrdiff_t>(table.Offset),
                                     bytes_.begin() + static_cast<std::ptrdiff_t>(table.Offset + table.Length));
  };
  std::vector<std::uint8_t> head = copy("head");
  // The field is zeroed so that the head checksum and the whole-file sum at the end are both taken
  // with it at zero.
  PutU32(head, 8, 0);       // checkSumAdjustment, set once the file is whole
  PutU16(head, 50, 1);      // long offsets in loca
  std::vector<std::uint8_t> hhea = copy("hhea");
  PutU16(hhea, 34, count);  // every glyph with a metric of its own
  std::vector<std::uint8_t> maxp = copy("maxp");
  PutU16(maxp, 4, count);
  // post without glyph names (version 3), the original's other fields kept.
  std::vector<std::uint8_t> post = copy("post");
  // Resizing to the 32-byte header truncates a longer post, dropping its glyph names, and
  // zero-fills a shorter or missing one.
  post.resize(32, 0);
  PutU32(post, 0, 0x00030000);

  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> tables;
  // These optional tables are copied unchanged when the font has them.
  for (const char* tag : {"OS/2", "cvt ", "fpgm", "prep"}) {
    if (Find(tag).Length > 0) tables.emplace_back(tag, copy(tag));
  }
  tables.emplace_back("glyf", std::move(glyf));
  tables.emplace_back("head", std::move(head));
  tables.emplace_back("hhea", std::move(hhea));
  tables.emplace_back("hmtx", std::move(hmtx));
  tables.emplace_back("loca", std::move(loca));
  tables.emplace_back("maxp", std::move(maxp));
  tables.emplace_back("post", std::move(post));
  // Tags are compared byte by byte, so the uppercase "OS/2" sorts before all the lowercase tags.
  std::sort(tables.begin(), tables.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  const auto tableCount = static_cast<std::uint16_t>(tables.size());
  // power becomes the largest power of two not above tableCount. For 11 tables that is power 8 and
  // selector 3, giving searchRange 128 and rangeShift 176 - 128 = 48.
  std::uint16_t power = 1;
  std::uint16_t selector = 0;
  while (power * 2 <= tableCount) {
    power = static_cast<std::uint16_t>(power * 2);
    ++selector;
  }
  std::vector<std::uint8_t> out;
  AppendU32(out, 0x00010000);
  AppendU16(out, tableCount);
  AppendU16(out, static_cast<std::uint16_t>(power * 16));
  AppendU16(out, selector);
  AppendU16(out, static_cast<std::uint16_t>(tableCount * 16 - power * 16));
  // Table data starts after the 12-byte header and the directory entries. Each table's slot is
  // rounded up to a multiple of 4 bytes.
  std::size_t offset = 12 + std::size_t{tableCount} * 16;
  std::size_t headAt = 0;
  for (const auto& [tag, table] : tables) {
    out.insert(out.end(), tag.begin(), tag.end());
    // The checksum is taken over the unpadded table; TableChecksum pads with zeros anyway.
    AppendU32(out, TableChecksum(table));
    AppendU32(out, static_cast<std::uint32_t>(offset));
    AppendU32(out, static_cast<std::uint32_t>(table.size()));
    if (tag == "head") headAt = offset;
    offset += (table.size() + 3) / 4 * 4;
  }
  for (const auto& entry : tables) {
    out.insert(out.end(), entry.second.begin(), entry.second.end());
    while (out.size() % 4 != 0) out.push_back(0);
  }
  // The whole-file sum is computed while head's adjustment field is still zero, and the result is
  // stored into that field.
  PutU32(out, headAt + 8, 0xB1B0AFBAu - TableChecksum(out));
  return out;
}

}  // namespace tarnwell::pdf
