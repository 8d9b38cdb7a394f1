#include "pdf/stream_object.h"

#include <zlib.h>

#include <limits>
#include <new>

#include "pdf/errors.h"

namespace tarnwell::pdf {

namespace {

constexpr int kDeflateLevel = 7;
constexpr int kWindowBits = 15;
constexpr int kMemLevel = 8;

// Owns one initialised deflate state.
class DeflateState {
 public:
  DeflateState() {
    const int status = deflateInit2(&stream_, kDeflateLevel, Z_DEFLATED, kWindowBits, kMemLevel,
                                    Z_DEFAULT_STRATEGY);
    if (status == Z_MEM_ERROR) throw std::bad_alloc();
    if (status != Z_OK) throw EStreamError("deflateInit2");
  }
  ~DeflateState() { deflateEnd(&stream_); }
  DeflateState(const DeflateState&) = delete;
  DeflateState& operator=(const DeflateState&) = delete;
  z_stream* get() { return &stream_; }

 private:
  z_stream stream_{};
};

}  // namespace

std::unique_ptr<std::uint8_t[]> DeflateBytes(const std::uint8_t* data, std::uint64_t size,
                                             std::uint64_t& compressedSize) {
  DeflateState state;
  z_stream* const z = state.get();
  const std::uint64_t bound = deflateBound(z, static_cast<uLong>(size));
  auto out = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
  constexpr std::uint64_t kChunk = std::numeric_limits<uInt>::max();
  z->next_in = const_cast<Bytef*>(data);
  z->next_out = out.get();
  std::uint64_t in_left = size;
  std::uint64_t out_left = bound;
  // One deflate call with Z_FINISH for any size zlib's counters can hold; only data
  // of 4 GiB or more is fed in pieces.
  int status = Z_OK;
  do {
    const auto in_now = static_cast<uInt>(in_left < kChunk ? in_left : kChunk);
    const auto out_now = static_cast<uInt>(out_left < kChunk ? out_left : kChunk);
    z->avail_in = in_now;
    z->avail_out = out_now;
    const int flush = in_left == in_now ? Z_FINISH : Z_NO_FLUSH;
    status = deflate(z, flush);
    in_left -= in_now - z->avail_in;
    out_left -= out_now - z->avail_out;
    if (status == Z_STREAM_ERROR || (status == Z_BUF_ERROR && out_left == 0)) {
      throw EStreamError("deflate");
    }
  } while (status != Z_STREAM_END);
  compressedSize = bound - out_left;
  return out;
}

TPdfStream::TPdfStream(TPdfObjectMgr* registry, bool compress, std::uint32_t codePage)
    : data_(std::make_unique<THeapMemoryStream>()),
      writer_(std::make_unique<TPdfWrite>(*data_, codePage)),
      attributes_(std::make_unique<TPdfDictionary>(registry)) {
  attributes_->SetInteger("Length", 0);
  auto filters = std::make_unique<TPdfArray>(registry);
  if (compress) filters->Add(std::make_unique<TPdfName>("FlateDecode"));
  filters_ = attributes_->Set("Filter", std::move(filters));
}

const THeapMemoryStream& TPdfStream::Data() {
  writer_->Flush();
  return *data_;
}

void TPdfStream::WriteValueTo(TPdfWrite& writer) {
  TPdfNumber* const length = attributes_->FindNumber("Length");
  writer_->Flush();
  const std::uint64_t size = writer_->OutputPosition();
  if (filters_ != nullptr && filters_->FindName("FlateDecode") != nullptr) {
    if (size < kMinCompressedSize) {
      filters_->RemoveName("FlateDecode");
    } else {
      std::uint64_t compressed_size = 0;
      const auto compressed = DeflateBytes(data_->Memory(), size, compressed_size);
      length->Value = static_cast<std::int32_t>(compressed_size);
      attributes_->WriteTo(writer);
      writer.AppendText("\nstream\n").AppendBytes(compressed.get(), compressed_size).AppendText("\nendstream");
      return;
    }
  }
  length->Value = static_cast<std::int32_t>(size);
  if (filters_ != nullptr && filters_->Count() == 0) {
    attributes_->RemoveKey("Filter");
    filters_ = nullptr;
  }
  attributes_->WriteTo(writer);
  writer.AppendText("\nstream\n").AppendBytes(data_->Memory(), size).AppendText("\nendstream");
}

}  // namespace tarnwell::pdf
