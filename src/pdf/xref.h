// The object registry with its cross-reference table, and the trailer.
//
// TPdfXref numbers every indirect object 1, 2, 3, ... in the order of registration
// and owns it until the file is written. Entry 0 is the head of the free list;
// every object keeps generation 0 (nothing in the engine changes it).
//
// Finished objects. An object's owner may declare it finished (Finish): it will not
// change any more, so the registry writes its bytes into its store (TObjectStore)
// as soon as it can and frees the object; from the moment it is finished,
// ObjectByNumber gives null for it. The store holds finished objects in the order
// of their numbers, so that the save copies runs of them into the file as they
// are. Two kinds of finished object therefore stay in memory, as objects, for a
// while: a stream whose data is still being deflated (it and the finished objects
// numbered after it wait until it is ready), and one finished after an object of a
// higher number was stored already (it stays until the save).
//
// Beyond what the store holds, the registry keeps 4 bytes an object (the size of
// its written bytes, from which the save reckons every offset), and the objects in
// memory. Byte offsets are 64-bit: the ten-digit field of the table holds every
// offset up to 9,999,999,999 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "pdf/containers.h"
#include "pdf/object_store.h"

namespace tarnwell::pdf {

class TPdfXref final : public TPdfObjectMgr {
 public:
  // The largest offset the ten-digit field holds.
  static constexpr std::int64_t kMaxByteOffset = 9'999'999'999;

  TPdfXref();

  TPdfObject* AddObject(std::unique_ptr<TPdfObject> object) override;
  // The registered object of that number while it is not finished; else null.
  TPdfObject* ObjectByNumber(std::int32_t number) const override;

  // The number of entries, entry 0 included: the highest object number plus 1.
  int EntryCount() const { return static_cast<int>(sizes_.size()); }

  // Declares object `number` finished: it is written as it is now. Nothing for an
  // object that is finished already or not registered.
  void Finish(std::int32_t number);
  // Writes the finished objects it can into the store, lowest number first, writing
  // texts in `codePage`, and frees them. Stops at a stream whose data is still being
  // deflated. Never throws: an object that fails to be written (its deflate failed,
  // memory ran out) stays in memory, and the save meets the failure again.
  void StoreFinished(std::uint32_t codePage) noexcept;

  // Writes the file body: every object from 1 up in number order, the stored ones
  // copied from the store, the others written as they are now. Records each one's
  // size for WriteTable. A failure of the writer's target propagates.
  void WriteBody(TPdfWrite& writer);
  // "xref\n0 <count>\n" and one 20-byte line per entry, for the body WriteBody wrote
  // last. Throws EPdfInvalidOperation "WriteTable: file too large" (writing
  // nothing) when an offset exceeds kMaxByteOffset.
  void WriteTable(TPdfWrite& writer) const;
  // Where the last WriteBody wrote object `number` (a file offset); -1 before.
  std::int64_t ByteOffset(std::int32_t number) const;

  // Objects held in memory, finished ones that wait included: for tests and
  // measurements.
  std::size_t ObjectsInMemory() const { return objects_.size(); }
  // Bytes of finished objects the store holds.
  std::uint64_t StoredBytes() const { return store_.Position(); }

 private:
  struct TObjectInMemory {
    std::unique_ptr<TPdfObject> Object;
    bool Finished = false;
  };

  // Writes a finished object into the store; false (the store as before) on any
  // failure.
  bool Store(std::int32_t number, TPdfObject& object, std::uint32_t codePage) noexcept;

  // By object number: the size of its written bytes, once stored or written by the
  // save; 0 before (no object writes fewer than 16 bytes).
  std::vector<std::uint32_t> sizes_;
  std::unordered_map<std::int32_t, TObjectInMemory> objects_;
  // Finished objects still in memory that may go into the store, lowest first.
  std::deque<std::int32_t> finished_;
  TObjectStore store_;
  // The highest number in the store; objects below it can no longer go there.
  std::int32_t lastStored_ = 0;
  // Where the last WriteBody began; -1 before.
  std::int64_t bodyStart_ = -1;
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
