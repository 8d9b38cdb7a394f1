/*
 * Holds appended bytes in a vector of fixed-size heap blocks: byte n lives in block n / kBlockSize
 * at offset n % kBlockSize, and size_ counts the bytes. Write allocates a block only when it
 * reaches a block boundary with no block there, Reserve allocates ahead of it, and Truncate frees
 * trailing blocks. CopyTo hands a range to a TPdfWrite one block-sized piece at a time.
 */
#include "pdf/object_store.h"

#include <algorithm>
#include <cstring>

#include "pdf/writer.h"

namespace tarnwell::pdf {

void TObjectStore::AddBlock() {
  // The vector grows before the block is allocated, so push_back cannot throw after it. On either
  // failure blocks_ is unchanged.
  blocks_.reserve(blocks_.size() + 1);
  blocks_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(kBlockSize));
}

void TObjectStore::Write(const void* data, std::size_t count) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (count > 0) {
    const std::size_t offset = static_cast<std::size_t>(size_ % kBlockSize);
    // A block is added only at a boundary where none exists yet; blocks added by Reserve are used
    // first.
    if (offset == 0 && size_ / kBlockSize == blocks_.size()) AddBlock();
    const std::size_t now = std::min(count, kBlockSize - offset);
    std::memcpy(blocks_[static_cast<std::size_t>(size_ / kBlockSize)].get() + offset, bytes, now);
    bytes += now;
    count -= now;
    size_ += now;
  }
}

void TObjectStore::Reserve(std::uint64_t count) {
  // Rounds up to whole blocks: with size_ 0, a count of 1 needs one block and a count of
  // kBlockSize + 1 needs two.
  const std::uint64_t needed = (size_ + count + kBlockSize - 1) / kBlockSize;
  while (blocks_.size() < needed) AddBlock();
}

void TObjectStore::Truncate(std::uint64_t size) {
  if (size >= size_) return;
  size_ = size;
  // For example, a size of 1 keeps one block and 0 keeps none. Blocks Reserve added beyond the
  // kept bytes are freed too.
  blocks_.resize(static_cast<std::size_t>((size_ + kBlockSize - 1) / kBlockSize));
}

void TObjectStore::CopyTo(TPdfWrite& writer, std::uint64_t from, std::uint64_t count) const {
  while (count > 0) {
    const std::size_t offset = static_cast<std::size_t>(from % kBlockSize);
    // The range must lie within the written bytes; that is not checked here.
    const std::size_t now = static_cast<std::size_t>(std::min<std::uint64_t>(count, kBlockSize - offset));
    writer.AppendBytes(blocks_[static_cast<std::size_t>(from / kBlockSize)].get() + offset, now);
    from += now;
    count -= now;
  }
}

}  // namespace tarnwell::pdf
