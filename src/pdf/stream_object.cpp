#include "pdf/stream_object.h"

#include "pdf/errors.h"

namespace tarnwell::pdf {

namespace {

[[noreturn]] void ThrowHandedOver() { throw EPdfInvalidOperation("TPdfStream: data handed to the compressor"); }

}  // namespace

TPdfStream::TPdfStream(TPdfObjectMgr* registry, bool compress, std::uint32_t codePage)
    : data_(std::make_unique<THeapMemoryStream>()),
      writer_(std::make_unique<TPdfWrite>(*data_, codePage)),
      attributes_(std::make_unique<TPdfDictionary>(registry)) {
  attributes_->SetInteger("Length", 0);
  auto filters = std::make_unique<TPdfArray>(registry);
  if (compress) filters->Add(std::make_unique<TPdfName>("FlateDecode"));
  filters_ = attributes_->Set("Filter", std::move(filters));
}

TPdfWrite& TPdfStream::Writer() {
  if (!writer_) ThrowHandedOver();
  return *writer_;
}

const THeapMemoryStream& TPdfStream::Data() {
  if (!writer_) ThrowHandedOver();
  writer_->Flush();
  return *data_;
}

bool TPdfStream::NamesFlateDecode() const {
  return filters_ != nullptr && filters_->FindName("FlateDecode") != nullptr;
}

bool TPdfStream::HandToCompressor(TDeflatePool& pool) {
  if (!writer_) return false;
  writer_->Flush();
  const std::uint64_t size = writer_->OutputPosition();
  if (size < kMinCompressedSize || !NamesFlateDecode()) return false;
  // Submit() takes data_ only once it cannot fail any more.
  TDeflateResult result = pool.Submit(data_, size);
  deflated_ = std::move(result);
  writer_.reset();
  return true;
}

void TPdfStream::WriteDeflated(TPdfWrite& writer, TPdfNumber& length, const std::uint8_t* bytes,
                               std::uint64_t size) {
  length.Value = static_cast<std::int32_t>(size);
  attributes_->WriteTo(writer);
  writer.AppendText("\nstream\n").AppendBytes(bytes, size).AppendText("\nendstream");
}

void TPdfStream::WriteValueTo(TPdfWrite& writer) {
  TPdfNumber* const length = attributes_->FindNumber("Length");
  if (deflated_) {
    if (!NamesFlateDecode()) {
      throw EPdfInvalidOperation("TPdfStream: filter removed after the data was compressed");
    }
    const TDeflated& deflated = deflated_->get();
    WriteDeflated(writer, *length, deflated.Bytes.get(), deflated.Size);
    return;
  }
  writer_->Flush();
  const std::uint64_t size = writer_->OutputPosition();
  if (NamesFlateDecode()) {
    if (size < kMinCompressedSize) {
      filters_->RemoveName("FlateDecode");
    } else {
      std::uint64_t compressed_size = 0;
      const auto compressed = DeflateBytes(data_->Memory(), size, compressed_size);
      WriteDeflated(writer, *length, compressed.get(), compressed_size);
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
