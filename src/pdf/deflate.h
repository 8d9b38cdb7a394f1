// Deflating stream data: the one place that knows the engine's zlib settings.
//
// Every stream of 100 bytes or more is deflated with zlib level 7, a 15-bit window
// with the zlib header and Adler-32 trailer, memory level 8 and the default
// strategy. TDeflateStream takes the data in pieces of any size, as it is made, and
// finishes with Z_FINISH; zlib gives the same bytes however the input is cut, so
// data deflated piece by piece reads exactly as data deflated in one call. Nothing
// here holds the raw data whole: only the deflated bytes are kept.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "pdf/streams.h"

typedef struct z_stream_s z_stream;

namespace tarnwell::pdf {

// Deflated bytes, in the pieces they were made in (so that no piece is ever copied
// to grow): the stream's bytes are the pieces in order.
struct TDeflated {
  struct Piece {
    std::unique_ptr<std::uint8_t[]> Bytes;
    std::uint64_t Size = 0;
  };
  std::vector<Piece> Pieces;
  std::uint64_t Size = 0;  // the sum of the pieces' sizes

  // Hands the bytes, piece by piece, to `target`.
  void WriteTo(TOutputStream& target) const;
  // The same, freeing each piece once `target` took it; the result is empty
  // afterwards, and when `target` throws, what it took is gone.
  void MoveTo(TOutputStream& target);
};

// A stream that deflates what is written to it. Write() takes any number of bytes
// (Z_NO_FLUSH); Finish() ends the data (Z_FINISH) and returns the deflated bytes,
// after which the stream takes nothing more. Throws std::bad_alloc when zlib or the
// output runs out of memory and EStreamError "deflate" for any other zlib failure.
class TDeflateStream final : public TOutputStream {
 public:
  // `expectedSize` (the raw size, when known) only sizes the first output piece.
  explicit TDeflateStream(std::uint64_t expectedSize);
  ~TDeflateStream() override;
  TDeflateStream(const TDeflateStream&) = delete;
  TDeflateStream& operator=(const TDeflateStream&) = delete;

  void Write(const void* data, std::size_t count) override;
  // Raw bytes taken so far.
  std::uint64_t Position() const override { return taken_; }
  TDeflated Finish();

 private:
  // Runs deflate over the input given until it is all taken (Z_NO_FLUSH) or until
  // the end of the data is written (Z_FINISH), adding output pieces as needed.
  void Run(int flush);
  void AddPiece();

  std::unique_ptr<z_stream> zlib_;
  std::uint64_t nextPieceSize_;
  std::uint64_t taken_ = 0;
  bool finished_ = false;
  TDeflated output_;
};

// Deflates the bytes `data` writes, as they are written.
TDeflated Deflate(const TRawData& data);

}  // namespace tarnwell::pdf
