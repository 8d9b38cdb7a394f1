// TObjectStore: the written bytes of finished objects, held in memory until the
// save copies them into the file.
//
// An append-only run of bytes in blocks of a fixed size, so that it never copies
// what it holds to grow, and holds at most one block more than its bytes. The
// registry (TPdfXref) writes a finished object into it and frees the object; the
// bytes are those the save would have written for it, so the file does not change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "pdf/streams.h"

namespace tarnwell::pdf {

class TPdfWrite;

class TObjectStore final : public TOutputStream {
 public:
  static constexpr std::size_t kBlockSize = 256 * 1024;

  TObjectStore() = default;
  TObjectStore(const TObjectStore&) = delete;
  TObjectStore& operator=(const TObjectStore&) = delete;

  // Appends the bytes. Throws std::bad_alloc when a block cannot be had; the bytes
  // appended before that stay (Truncate takes them back).
  void Write(const void* data, std::size_t count) override;
  std::uint64_t Position() const override { return size_; }
  // Makes sure that `count` more bytes can be appended without allocating, so that
  // an append that cannot be repeated (data freed as it is written) does not fail
  // half-way. Throws std::bad_alloc, holding what it held before.
  void Reserve(std::uint64_t count);
  // Drops the bytes from `size` on, and the blocks they leave empty.
  void Truncate(std::uint64_t size);
  // Appends the `count` bytes from `from` on to `writer`.
  void CopyTo(TPdfWrite& writer, std::uint64_t from, std::uint64_t count) const;

 private:
  void AddBlock();

  std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
  std::uint64_t size_ = 0;
};

}  // namespace tarnwell::pdf
