/*
 * Makes file identifiers from std::random_device, renders them as hexadecimal strings, and
 * computes an MD5 digest of the bytes that a wrapping stream passes on to its target.
 */
#include "pdf/file_identifier.h"

#include <random>

namespace tarnwell::pdf {

TFileIdentifier RandomFileIdentifier() {
  std::random_device random;
  TFileIdentifier identifier{};
  for (std::size_t i = 0; i < identifier.size(); i += 4) {
    const std::uint32_t bits = random();
    // Each 32-bit draw fills four bytes, lowest first: 0x11223344 gives 44, 33, 22, 11.
    for (std::size_t k = 0; k < 4; ++k) identifier[i + k] = static_cast<std::uint8_t>(bits >> (8 * k));
  }
  return identifier;
}

std::string HexStringOf(const TFileIdentifier& identifier) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "<";
  for (const std::uint8_t byte : identifier) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text + ">";
}

void TDigestingStream::Write(const void* data, std::size_t count) {
  target_.Write(data, count);
  md5_.Update(data, count);
}

}  // namespace tarnwell::pdf
