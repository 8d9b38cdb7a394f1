#include "pdf/deflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "pdf/errors.h"

namespace tarnwell::pdf {

namespace {

constexpr int kDeflateLevel = 7;
constexpr int kWindowBits = 15;
constexpr int kMemLevel = 8;

// Output is made in pieces of at most this size, so that a large stream never needs
// one block of its whole size (nor a copy to grow one).
constexpr std::uint64_t kMaxPiece = std::uint64_t{1} << 20;
// The last piece is copied into one of its own size when that frees at least this
// much: cheap next to the deflate, and it keeps results that wait for the save small.
constexpr std::uint64_t kCompactSlack = 4096;
// zlib counts input and output in uInt.
constexpr std::uint64_t kMaxZlibCount = std::numeric_limits<uInt>::max();

}  // namespace

void TDeflated::WriteTo(TOutputStream& target) const {
  for (const Piece& piece : Pieces) target.Write(piece.Bytes.get(), static_cast<std::size_t>(piece.Size));
}

void TDeflated::MoveTo(TOutputStream& target) {
  for (Piece& piece : Pieces) {
    target.Write(piece.Bytes.get(), static_cast<std::size_t>(piece.Size));
    piece.Bytes.reset();
  }
  Pieces.clear();
  Size = 0;
}

TDeflateStream::TDeflateStream(std::uint64_t expectedSize) : zlib_(std::make_unique<z_stream>()) {
  const int status = deflateInit2(zlib_.get(), kDeflateLevel, Z_DEFLATED, kWindowBits, kMemLevel, Z_DEFAULT_STRATEGY);
  if (status == Z_MEM_ERROR) throw std::bad_alloc();
  if (status != Z_OK) throw EStreamError("deflate");
  // deflateBound() is what the whole result can take at most; small data thus gets
  // one piece that holds it all.
  const std::uint64_t bound =
      deflateBound(zlib_.get(), static_cast<uLong>(std::min<std::uint64_t>(expectedSize, kMaxZlibCount)));
  nextPieceSize_ = std::min(bound, kMaxPiece);
}

TDeflateStream::~TDeflateStream() { deflateEnd(zlib_.get()); }

void TDeflateStream::AddPiece() {
  TDeflated::Piece piece;
  piece.Bytes = std::make_unique_for_overwrite<std::uint8_t[]>(nextPieceSize_);
  output_.Pieces.push_back(std::move(piece));
  zlib_->next_out = output_.Pieces.back().Bytes.get();
  zlib_->avail_out = static_cast<uInt>(nextPieceSize_);
  nextPieceSize_ = kMaxPiece;
}

void TDeflateStream::Run(int flush) {
  for (;;) {
    if (zlib_->avail_out == 0) AddPiece();
    const uInt room = zlib_->avail_out;
    const int status = deflate(zlib_.get(), flush);
    const uInt made = room - zlib_->avail_out;
    output_.Pieces.back().Size += made;
    output_.Size += made;
    if (status == Z_STREAM_END) return;
    if (status == Z_STREAM_ERROR) throw EStreamError("deflate");
    // Z_BUF_ERROR only says that this call could make no progress; with room for
    // output that can only mean all input is taken.
    if (zlib_->avail_out != 0) {
      if (flush == Z_NO_FLUSH && zlib_->avail_in == 0) return;
      if (status == Z_BUF_ERROR) throw EStreamError("deflate");
    }
  }
}

void TDeflateStream::Write(const void* data, std::size_t count) {
  if (finished_) throw EStreamError("deflate");
  auto* next = static_cast<const Bytef*>(data);
  while (count > 0) {
    const auto now = static_cast<uInt>(std::min<std::uint64_t>(count, kMaxZlibCount));
    zlib_->next_in = const_cast<Bytef*>(next);
    zlib_->avail_in = now;
    Run(Z_NO_FLUSH);
    next += now;
    count -= now;
    taken_ += now;
  }
}

TDeflated TDeflateStream::Finish() {
  if (finished_) throw EStreamError("deflate");
  zlib_->next_in = nullptr;
  zlib_->avail_in = 0;
  Run(Z_FINISH);
  finished_ = true;
  // Only the piece added last can be empty or have room left.
  const std::uint64_t unused = zlib_->avail_out;
  if (!output_.Pieces.empty() && output_.Pieces.back().Size == 0) {
    output_.Pieces.pop_back();
  } else if (unused >= kCompactSlack) {
    TDeflated::Piece& last = output_.Pieces.back();
    auto fitted = std::make_unique_for_overwrite<std::uint8_t[]>(last.Size);
    std::memcpy(fitted.get(), last.Bytes.get(), last.Size);
    last.Bytes = std::move(fitted);
  }
  return std::move(output_);
}

TDeflated Deflate(const TRawData& data) {
  TDeflateStream stream(data.Size());
  data.WriteTo(stream);
  return stream.Finish();
}

}  // namespace tarnwell::pdf
