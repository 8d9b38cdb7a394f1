// File identifiers: the two strings of the trailer's "ID" entry.
//
// An archival document must carry one. It is random, so that two files are told
// apart even when their contents match, unless the document asks for it to be
// derived from the file's content (TPdfDocument::SetContentDerivedId): then it is
// the MD5 digest of every byte before the trailer, and the same document gives
// the same file, byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "pdf/md5.h"
#include "pdf/streams.h"

namespace tarnwell::pdf {

using TFileIdentifier = TMd5::TDigest;

// 16 bytes from the system's random source.
TFileIdentifier RandomFileIdentifier();

// The identifier as a PDF hexadecimal string: "<", 32 upper-case digits, ">".
std::string HexStringOf(const TFileIdentifier& identifier);

// Passes every byte on to `target` and keeps the MD5 digest of what passed.
class TDigestingStream final : public TOutputStream {
 public:
  explicit TDigestingStream(TOutputStream& target) : target_(target) {}
  void Write(const void* data, std::size_t count) override;
  std::uint64_t Position() const override { return target_.Position(); }
  // The digest of everything written so far; the stream must not be written to
  // afterwards.
  TFileIdentifier Digest() { return md5_.Finish(); }

 private:
  TOutputStream& target_;
  TMd5 md5_;
};

}  // namespace tarnwell::pdf
