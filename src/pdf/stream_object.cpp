/*
 * Writes a PDF stream object: its dictionary, then its data, taken from one of three places: bytes
 * collected through a writer into the stream's own memory stream, raw data given whole, or a
 * result deflated ahead by a pool or on the calling thread. WriteValueTo chooses among them by
 * HandedToCompressor and NamesFlateDecode, sets Length to the count of bytes it is about to write
 * and writes through WriteStream. pending_, deflated_ and deflateError_ together mark a hand-over:
 * DeflatedData turns pending_ into deflated_ or into a kept failure. WrittenSize runs the same
 * write into a target that only counts.
 */
#include "pdf/stream_object.h"

#include <chrono>
#include <future>
#include <utility>

#include "pdf/errors.h"

namespace tarnwell::pdf {

namespace {

// Raised by Writer, Data and DataSize once the data is complete, so nothing is added after it was
// handed over or replaced by raw data.
[[noreturn]] void ThrowDataComplete() { throw EPdfInvalidOperation("TPdfStream: the data is complete"); }

// Hands bytes on to a writer, for data that writes itself to a stream.
class TWriterTarget final : public TOutputStream {
 public:
  // Lets data that writes itself to a TOutputStream (WriteTo, MoveTo) land in the writer's output,
  // with the writer's position as its own.
  explicit TWriterTarget(TPdfWrite& writer) : writer_(writer) {}
  void Write(const void* data, std::size_t count) override { writer_.AppendBytes(data, count); }
  std::uint64_t Position() const override { return writer_.OutputPosition(); }

 private:
  TPdfWrite& writer_;
};

// The dictionary with Length `size`, then the `size` bytes `writeData` writes to the
// target it is given (raw or deflated).
template <typename WriteData>
void WriteStream(TPdfWrite& writer, TPdfDictionary& attributes, TPdfNumber& length, std::uint64_t size,
                 WriteData writeData) {
  // Set just before the dictionary is written, so Length always matches the bytes that follow it.
  length.Value = static_cast<std::int32_t>(size);
  attributes.WriteTo(writer);
  writer.AppendText("\nstream\n");
  TWriterTarget target(writer);
  writeData(target);
  writer.AppendText("\nendstream");
}

// Counts the bytes it is given and keeps none.
class TCountingTarget final : public TOutputStream {
 public:
  // Used by WrittenSize to measure a write without keeping it.
  void Write(const void*, std::size_t count) override { count_ += count; }
  std::uint64_t Position() const override { return count_; }

 private:
  std::uint64_t count_ = 0;
};

}  // namespace

TPdfStream::TPdfStream(TPdfObjectMgr* registry, bool compress, std::uint32_t codePage)
    : codePage_(codePage),
      data_(std::make_unique<THeapMemoryStream>()),
      attributes_(std::make_unique<TPdfDictionary>(registry)) {
  // A placeholder: every write overwrites it with the real count.
  attributes_->SetInteger("Length", 0);
  auto filters = std::make_unique<TPdfArray>(registry);
  // The array is made even when empty; a write removes an empty one together with its Filter key.
  if (compress) filters->Add(std::make_unique<TPdfName>("FlateDecode"));
  filters_ = attributes_->Set("Filter", std::move(filters));
}

TPdfWrite& TPdfStream::Writer() {
  if (HandedToCompressor() || rawData_) ThrowDataComplete();
  if (!writer_) writer_ = std::make_unique<TPdfWrite>(*data_, codePage_);
  return *writer_;
}

const THeapMemoryStream& TPdfStream::Data() {
  if (HandedToCompressor() || rawData_) ThrowDataComplete();
  // The writer may still hold bytes; flushing puts all of them into data_.
  if (writer_) writer_->Flush();
  return *data_;
}

std::uint64_t TPdfStream::DataSize() {
  if (HandedToCompressor()) ThrowDataComplete();
  if (rawData_) return rawData_->Size();
  if (writer_) writer_->Flush();
  return data_->Size();
}

bool TPdfStream::NamesFlateDecode() const {
  return filters_ != nullptr && filters_->FindName("FlateDecode") != nullptr;
}

bool TPdfStream::WillDeflate() {
  return !HandedToCompressor() && NamesFlateDecode() && DataSize() >= kMinCompressedSize;
}

void TPdfStream::SetRawData(std::unique_ptr<TRawData> data) { rawData_ = std::move(data); }

// Reserving the exact size first means WriteTo never grows the block, so no capacity is rounded up
// to the growth step.
void TPdfStream::MoveRawDataToMemory() {
  if (!rawData_) return;
  data_->Reserve(static_cast<std::size_t>(rawData_->Size()));
  rawData_->WriteTo(*data_);
  rawData_.reset();
}

void TPdfStream::Compact() {
  if (HandedToCompressor()) return;
  if (rawData_) {
    // Raw data that will be deflated stays as it is: the deflate reads it piece by piece, so
    // making it into memory would only hold it twice.
    if (!WillDeflate()) MoveRawDataToMemory();
    return;
  }
  if (!writer_) return;
  // Reserving the writer's output position before the flush gives the block exactly the data's
  // size.
  data_->Reserve(static_cast<std::size_t>(writer_->OutputPosition()));
  writer_->Flush();
  writer_.reset();
}

bool TPdfStream::HandToCompressor(TDeflatePool& pool) {
  if (!WillDeflate()) return false;
  if (rawData_) {
    // Submit() takes the data only once it cannot fail any more.
    pending_ = pool.Submit(rawData_);
    return true;
  }
  // DataSize() flushed the writer; it must not outlive the block it writes to, which
  // the pool frees. A later Writer() would make a new one.
  const std::uint64_t size = DataSize();
  writer_.reset();
  auto memory = std::make_unique<TMemoryData>(std::move(data_), size);
  TMemoryData& held = *memory;
  std::unique_ptr<TRawData> raw = std::move(memory);
  try {
    pending_ = pool.Submit(raw);
  } catch (...) {
    // On failure Submit did not take the data, so the memory stream goes back to data_ and the
    // stream is unchanged; only the writer is gone, and Writer() makes a new one.
    data_ = held.Release();
    throw;
  }
  return true;
}

bool TPdfStream::DeflateNow() {
  if (!WillDeflate()) return false;
  // Memory data is deflated through a borrowed view of data_; all the sources are freed only after
  // the deflate succeeded.
  deflated_ = rawData_ ? Deflate(*rawData_) : Deflate(TMemoryData(*data_, DataSize()));
  rawData_.reset();
  writer_.reset();
  data_.reset();
  return true;
}

std::uint64_t TPdfStream::WrittenSize() {
  // Data that will not be deflated is made into memory first: data that can be
  // made only once (samples read row by row) is then still there for the write.
  if (!DeflateNow()) Compact();
  TCountingTarget counter;
  TPdfWrite writer(counter, codePage_);
  WriteValueTo(writer);
  writer.Flush();
  return counter.Position();
}

bool TPdfStream::ReadyToWrite() const {
  // A zero wait only polls the future; it never blocks.
  return !pending_ || pending_->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

TDeflated& TPdfStream::DeflatedData() {
  // A kept failure is raised by every call, so a stream whose deflate failed can never write.
  if (deflateError_) std::rethrow_exception(deflateError_);
  if (!deflated_) {
    try {
      // A future gives its value once, so pending_ is cleared whether get() returns or throws.
      deflated_ = pending_->get();
    } catch (...) {
      deflateError_ = std::current_exception();
      pending_.reset();
      throw;
    }
    pending_.reset();
  }
  return *deflated_;
}

void TPdfStream::WriteValueTo(TPdfWrite& writer) {
  TPdfNumber* const length = attributes_->FindNumber("Length");
  if (HandedToCompressor()) {
    if (!NamesFlateDecode()) {
      throw EPdfInvalidOperation("TPdfStream: filter removed after the data was compressed");
    }
    TDeflated& deflated = DeflatedData();
    // Without FreeDataAsWritten the result is kept and the stream can be written again.
    if (!freeAsWritten_) {
      WriteStream(writer, *attributes_, *length, deflated.Size,
                  [&deflated](TOutputStream& target) { deflated.WriteTo(target); });
      return;
    }
    try {
      WriteStream(writer, *attributes_, *length, deflated.Size,
                  [&deflated](TOutputStream& target) { deflated.MoveTo(target); });
    } catch (...) {
      // MoveTo may have consumed part of the result, so it is dropped and its failure is kept for
      // every later write.
      deflateError_ = std::current_exception();
      deflated_.reset();
      throw;
    }
    deflated_.reset();
    // HandedToCompressor stays true through deflateError_, so any later write rethrows this error.
    deflateError_ = std::make_exception_ptr(EPdfInvalidOperation("TPdfStream: the data was written for good"));
    return;
  }
  // Data not handed over is settled here. For example, 60 bytes with [FlateDecode]: the name is
  // removed, the array is left empty, the Filter key is dropped and Length becomes 60.
  const std::uint64_t size = DataSize();
  const TMemoryData memory(*data_, size);
  const TRawData& raw = rawData_ ? *rawData_ : static_cast<const TRawData&>(memory);
  if (NamesFlateDecode()) {
    if (size < kMinCompressedSize) {
      filters_->RemoveName("FlateDecode");
    } else {
      const TDeflated deflated = Deflate(raw);
      WriteStream(writer, *attributes_, *length, deflated.Size,
                  [&deflated](TOutputStream& target) { deflated.WriteTo(target); });
      return;
    }
  }
  if (filters_ != nullptr && filters_->Count() == 0) {
    attributes_->RemoveKey("Filter");
    filters_ = nullptr;
  }
  WriteStream(writer, *attributes_, *length, size, [&raw](TOutputStream& target) { raw.WriteTo(target); });
}

void TPdfStream::CollectReferences(std::vector<std::int32_t>& numbers) const {
  attributes_->CollectReferences(numbers);
}

}  // namespace tarnwell::pdf
