// The object registry with its cross-reference table, and the trailer.
//
// TPdfXref numbers every indirect object 1, 2, 3, ... in the order of registration
// and owns it through its entry. Entry 0 is the head of the free list. Byte offsets
// are 64-bit: the ten-digit field of the table holds every offset up to
// 9,999,999,999 bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdf/containers.h"

namespace tarnwell::pdf {

struct TPdfXrefEntry {
  std::string EntryType = "n";  // "n" in use, "f" for the free entry 0
  std::int64_t ByteOffset = -1;  // -1 until the object is written; written as 0
  std::int32_t GenerationNumber = 0;
  std::unique_ptr<TPdfObject> Value;  // null for entry 0
};

class TPdfXref final : public TPdfObjectMgr {
 public:
  // The largest offset the ten-digit field holds.
  static constexpr std::int64_t kMaxByteOffset = 9'999'999'999;

  TPdfXref();

  TPdfObject* AddObject(std::unique_ptr<TPdfObject> object) override;
  TPdfObject* ObjectByNumber(std::int32_t number) const override;

  int EntryCount() const { return static_cast<int>(entries_.size()); }
  TPdfXrefEntry& Entry(int index) { return entries_[static_cast<std::size_t>(index)]; }
  const TPdfXrefEntry& Entry(int index) const { return entries_[static_cast<std::size_t>(index)]; }
  // "xref\n0 <count>\n" and one 20-byte line per entry. Throws EPdfInvalidOperation
  // "WriteTable: file too large" (writing nothing) when an offset exceeds
  // kMaxByteOffset.
  void WriteTable(TPdfWrite& writer) const;

 private:
  std::vector<TPdfXrefEntry> entries_;
};

class TPdfTrailer {
 public:
  // The dictionary starts with "Size" 0; references in it resolve through `registry`.
  explicit TPdfTrailer(TPdfObjectMgr* registry);
  TPdfDictionary& Attributes() { return *attributes_; }
  // "trailer\n", the dictionary, "\nstartxref\n", XrefAddress, "\n%%EOF\n".
  void WriteTo(TPdfWrite& writer);

  std::int64_t XrefAddress = 0;

 private:
  std::unique_ptr<TPdfDictionary> attributes_;
};

}  // namespace tarnwell::pdf
