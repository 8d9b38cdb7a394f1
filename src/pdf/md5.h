// The MD5 message digest (RFC 1321), which PDF names for file identifiers.
//
// Used to derive a file identifier from a file's own bytes, so that the same
// document gives the same file; it is no protection against anyone who wants two
// files to share an identifier.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tarnwell::pdf {

class TMd5 {
 public:
  using TDigest = std::array<std::uint8_t, 16>;

  TMd5();
  // Adds `count` bytes to the message.
  void Update(const void* data, std::size_t count);
  // The digest of everything added; the object must not be used afterwards.
  TDigest Finish();

 private:
  void Transform(const std::uint8_t* block);

  std::array<std::uint32_t, 4> state_;
  std::array<std::uint8_t, 64> pending_{};
  std::size_t pendingSize_ = 0;
  std::uint64_t length_ = 0;  // bytes added so far
};

}  // namespace tarnwell::pdf
