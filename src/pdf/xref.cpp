#include "pdf/xref.h"

#include <algorithm>
#include <limits>

#include "pdf/errors.h"
#include "pdf/stream_object.h"
#include "pdf/writer.h"

namespace tarnwell::pdf {

namespace {

// The size of an object written from `start` to the writer's position now.
std::uint32_t WrittenSize(const TPdfWrite& writer, std::uint64_t start) {
  const std::uint64_t size = writer.OutputPosition() - start;
  // A stream's Length is 32-bit, so no object of this engine comes near this.
  if (size > std::numeric_limits<std::uint32_t>::max()) throw EPdfInvalidOperation("WriteObject: object too large");
  return static_cast<std::uint32_t>(size);
}

}  // namespace

TPdfXref::TPdfXref() : sizes_(1, 0) {}

TPdfObject* TPdfXref::AddObject(std::unique_ptr<TPdfObject> object) {
  if (!object || object->ObjectKind() != TPdfObjectKind::Direct) throw EPdfInvalidOperation("AddObject");
  TPdfObject* const raw = object.get();
  const std::int32_t number = EntryCount();
  sizes_.push_back(0);
  try {
    objects_.emplace(number, TObjectInMemory{std::move(object)});
  } catch (...) {
    sizes_.pop_back();
    throw;
  }
  raw->SetObjectNumber(number);
  return raw;
}

TPdfObject* TPdfXref::ObjectByNumber(std::int32_t number) const {
  const auto found = objects_.find(number);
  return found != objects_.end() && !found->second.Finished ? found->second.Object.get() : nullptr;
}

void TPdfXref::Finish(std::int32_t number) {
  const auto found = objects_.find(number);
  if (found == objects_.end() || found->second.Finished) return;
  if (finished_.empty() || finished_.back() < number) {
    finished_.push_back(number);
  } else {
    finished_.insert(std::lower_bound(finished_.begin(), finished_.end(), number), number);
  }
  found->second.Finished = true;
}

bool TPdfXref::Store(std::int32_t number, TPdfObject& object, std::uint32_t codePage) noexcept {
  const std::uint64_t start = store_.Position();
  try {
    if (auto* const stream = dynamic_cast<TPdfStream*>(&object)) {
      // Its data is freed as it is copied, so it must not fail half-way for want
      // of a block.
      store_.Reserve(stream->DeflatedSize() + TObjectStore::kBlockSize);
      stream->FreeDataAsWritten();
    }
    TPdfWrite writer(store_, codePage);
    object.WriteObject(writer);
    writer.Flush();
    sizes_[static_cast<std::size_t>(number)] = WrittenSize(writer, start);
    return true;
  } catch (...) {
    store_.Truncate(start);
    return false;
  }
}

void TPdfXref::StoreFinished(std::uint32_t codePage) noexcept {
  while (!finished_.empty()) {
    const std::int32_t number = finished_.front();
    const auto found = objects_.find(number);
    TPdfObject& object = *found->second.Object;
    if (number > lastStored_) {
      const auto* const stream = dynamic_cast<const TPdfStream*>(&object);
      // The objects after it wait, so that the store keeps the numbers' order.
      if (stream != nullptr && !stream->ReadyToWrite()) return;
      if (Store(number, object, codePage)) {
        lastStored_ = number;
        objects_.erase(found);
      }
    }
    // Not stored: it stays in memory, finished, and the save writes it.
    finished_.pop_front();
  }
}

void TPdfXref::WriteBody(TPdfWrite& writer) {
  bodyStart_ = static_cast<std::int64_t>(writer.OutputPosition());
  // Stored objects follow one another in the store as in the file: each run of them
  // is copied at once.
  std::uint64_t runStart = 0;
  std::uint64_t runSize = 0;
  for (int i = 1; i < EntryCount(); ++i) {
    const std::size_t index = static_cast<std::size_t>(i);
    const auto found = objects_.find(i);
    if (found == objects_.end()) {
      runSize += sizes_[index];
      continue;
    }
    store_.CopyTo(writer, runStart, runSize);
    runStart += runSize;
    runSize = 0;
    const std::uint64_t start = writer.OutputPosition();
    found->second.Object->WriteObject(writer);
    sizes_[index] = WrittenSize(writer, start);
  }
  store_.CopyTo(writer, runStart, runSize);
}

std::int64_t TPdfXref::ByteOffset(std::int32_t number) const {
  if (bodyStart_ < 0 || number < 1 || number >= EntryCount()) return -1;
  std::int64_t offset = bodyStart_;
  for (std::int32_t i = 1; i < number; ++i) offset += sizes_[static_cast<std::size_t>(i)];
  return offset;
}

void TPdfXref::WriteTable(TPdfWrite& writer) const {
  // The table's offset field has ten digits; a larger offset cannot be written
  // without corrupting the table, so such a file fails instead. Offsets grow with
  // the number, so the last object's is the largest.
  std::int64_t offset = bodyStart_;
  for (std::size_t i = 1; i + 1 < sizes_.size(); ++i) offset += sizes_[i];
  if (offset > kMaxByteOffset) throw EPdfInvalidOperation("WriteTable: file too large");

  writer.AppendText("xref\n0 ").AppendInteger(EntryCount()).AppendChar('\n');
  // Entry 0, the head of the free list, has no offset.
  writer.AppendPadded(0, 10).AppendPadded(65535, 5).AppendText("f \n");
  offset = bodyStart_;
  for (std::size_t i = 1; i < sizes_.size(); ++i) {
    writer.AppendPadded(offset, 10).AppendPadded(0, 5).AppendText("n \n");
    offset += sizes_[i];
  }
}

TPdfTrailer::TPdfTrailer(TPdfObjectMgr* registry) : attributes_(std::make_unique<TPdfDictionary>(registry)) {
  attributes_->SetInteger("Size", 0);
}

void TPdfTrailer::WriteTo(TPdfWrite& writer) {
  writer.AppendText("trailer\n");
  attributes_->WriteTo(writer);
  writer.AppendText("\nstartxref\n").AppendInteger(XrefAddress).AppendText("\n%%EOF\n");
}

}  // namespace tarnwell::pdf
