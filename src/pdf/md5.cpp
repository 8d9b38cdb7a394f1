/*
 * Computes an MD5 digest in pieces. Update gathers input into 64-byte blocks and runs Transform on
 * each full block. Finish sends the padding and the bit length through Update, then reads the
 * digest out of the four-word state. Transform mixes one block into the state in 64 steps, using
 * the rotation table and the sine table, which is built once on first use. Finish changes the
 * state and buffer, so it gives the digest only once, after every Update.
 */
#include "pdf/md5.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarnwell::pdf {

namespace {

// Per round step: the left rotation, and the additive constant, the integer part
// of 2^32 * |sin(i + 1)|.
constexpr std::uint8_t kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                      5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                      4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                      6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

struct TSineTable {
  std::uint32_t Values[64];
  TSineTable() {
    for (int i = 0; i < 64; ++i) {
      // Since |sin| is below 1, the product is below 2^32 and its floor fits a 32-bit word.
      Values[i] = static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
    }
  }
};

// A function-local static, so the table is computed once, on the first call, and C++ makes that
// first initialization thread-safe.
const TSineTable& Sines() {
  static const TSineTable table;
  return table;
}

// Every shift in kShifts lies between 4 and 23, so neither shift is by 0 or 32, which would be
// undefined for a 32-bit value.
std::uint32_t RotateLeft(std::uint32_t value, unsigned bits) { return (value << bits) | (value >> (32 - bits)); }

}  // namespace

TMd5::TMd5() : state_{0x67452301U, 0xEFCDAB89U, 0x98BADCFEU, 0x10325476U} {}

void TMd5::Transform(const std::uint8_t* block) {
  std::uint32_t words[16];
  for (int i = 0; i < 16; ++i) {
    // Words are read little-endian byte by byte, so the result does not depend on the host's byte
    // order.
    words[i] = static_cast<std::uint32_t>(block[i * 4]) | static_cast<std::uint32_t>(block[i * 4 + 1]) << 8 |
               static_cast<std::uint32_t>(block[i * 4 + 2]) << 16 | static_cast<std::uint32_t>(block[i * 4 + 3]) << 24;
  }
  const std::uint32_t* const sines = Sines().Values;
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  for (int i = 0; i < 64; ++i) {
    std::uint32_t mixed = 0;
    int word = 0;
    // Four rounds of 16 steps; each round has its own mixing function and its own order of the 16
    // words.
    if (i < 16) {
      mixed = (b & c) | (~b & d);
      word = i;
    } else if (i < 32) {
      mixed = (d & b) | (~d & c);
      word = (5 * i + 1) % 16;
    } else if (i < 48) {
      mixed = b ^ c ^ d;
      word = (3 * i + 5) % 16;
    } else {
      mixed = c ^ (b | ~d);
      word = (7 * i) % 16;
    }
    const std::uint32_t next = b + RotateLeft(a + mixed + sines[i] + words[word], kShifts[i]);
    a = d;
    d = c;
    c = b;
    b = next;
  }
  // The block's result is added to the state it started from, not stored in its place.
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
}

void TMd5::Update(const void* data, std::size_t count) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  length_ += count;
  // A partial block left from an earlier call is filled first. If it is still short, the whole
  // input has been buffered.
  if (pendingSize_ > 0) {
    const std::size_t take = std::min(count, pending_.size() - pendingSize_);
    std::memcpy(pending_.data() + pendingSize_, bytes, take);
    pendingSize_ += take;
    bytes += take;
    count -= take;
    if (pendingSize_ < pending_.size()) return;
    Transform(pending_.data());
    pendingSize_ = 0;
  }
  // Whole blocks are transformed straight from the caller's bytes without copying. Fewer than 64
  // bytes are left to buffer.
  for (; count >= 64; bytes += 64, count -= 64) Transform(bytes);
  std::memcpy(pending_.data(), bytes, count);
  pendingSize_ = count;
}

TMd5::TDigest TMd5::Finish() {
  // The length is taken before the padding goes through Update, which adds to length_.
  const std::uint64_t bits = length_ * 8;
  // A 1 bit, zeros up to 56 bytes into a block, then the length in bits.
  std::uint8_t padding[72] = {0x80};
  // The padding ends the message 8 bytes short of a block boundary. For example, pendingSize_ 10
  // gives 46 bytes (10+46+8 = 64), and 60 gives 60 (60+60+8 = 128, two blocks). At most 64+8 = 72
  // bytes, the size of padding.
  const std::size_t padLength = pendingSize_ < 56 ? 56 - pendingSize_ : 120 - pendingSize_;
  for (int i = 0; i < 8; ++i) padding[padLength + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
  Update(padding, padLength + 8);
  TDigest digest{};
  // Each state word gives four digest bytes, low byte first.
  for (std::size_t i = 0; i < 16; ++i) digest[i] = static_cast<std::uint8_t>(state_[i / 4] >> (8 * (i % 4)));
  return digest;
}

}  // namespace tarnwell::pdf
