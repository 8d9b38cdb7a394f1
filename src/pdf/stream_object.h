// TPdfStream: a PDF stream object, its dictionary and the data collected for it.
//
// The data goes through Writer() into the stream's own THeapMemoryStream, or is
// given whole as raw data made elsewhere (an image's samples, made from its
// bitmap as they are needed), and stays until the stream is written. Writing
// settles the dictionary for good: data of 100 bytes or more with the FlateDecode
// filter is deflated (zlib level 7, 15-bit window with header, memory level 8,
// default strategy); shorter data drops the filter and is written as it is,
// without a Filter key. A stream is therefore written at most once.
//
// A complete stream can have its data deflated ahead of the write, by a
// TDeflatePool (HandToCompressor) or on the calling thread (DeflateNow); the raw
// data is freed once deflated and the write uses the result. The file's bytes do
// not change. A stream written for the last time (into the registry's store of
// finished objects) may free that result piece by piece as it is written
// (FreeDataAsWritten), so that the deflated bytes are never held twice.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "pdf/containers.h"
#include "pdf/deflate_pool.h"
#include "pdf/streams.h"
#include "pdf/writer.h"

namespace tarnwell::pdf {

class TPdfStream : public TPdfObject {
 public:
  // Data of fewer bytes than this is never compressed.
  static constexpr std::uint64_t kMinCompressedSize = 100;

  // `registry` (may be null) resolves references in the dictionary; it does not
  // register the stream: TPdfDocument::CreateStream() does that for streams that
  // are to be indirect. With `compress` the filter array starts with FlateDecode.
  // `codePage` goes to the data writer.
  TPdfStream(TPdfObjectMgr* registry, bool compress, std::uint32_t codePage);

  TPdfDictionary& Attributes() { return *attributes_; }
  const TPdfDictionary& Attributes() const { return *attributes_; }
  // The filter array; null once writing has removed an empty "Filter" entry.
  TPdfArray* Filters() { return filters_; }
  // The data writer, made when first needed. EPdfInvalidOperation once the data is
  // complete: given as raw data, or deflated.
  TPdfWrite& Writer();
  // The data collected so far (flushes the writer). EPdfInvalidOperation once the
  // data is complete, as for Writer().
  const THeapMemoryStream& Data();
  // The number of data bytes, before any compression.
  std::uint64_t DataSize();
  // Whether writing would deflate the data: FlateDecode in the filters and at least
  // kMinCompressedSize bytes.
  bool WillDeflate();

  // Brings a stream that gets no more data for now to the memory it needs: pending
  // bytes go into a block of exactly the data's size and the writer is freed (a
  // later Writer() makes a new one); raw data that will not be deflated is written
  // into that block. Raw data to be deflated is left as it is.
  void Compact();

  // Declares the data complete and, when writing would deflate it, hands it to
  // `pool`; the stream keeps only the pending result. Returns whether it handed the
  // data over. If the pool cannot take it, it throws and the stream is unchanged.
  // The filter array must keep FlateDecode afterwards: writing a stream whose
  // filter was removed after the hand-over throws EPdfInvalidOperation, as the raw
  // data is gone.
  bool HandToCompressor(TDeflatePool& pool);
  // The same, deflating on the calling thread now; the data is fed to the
  // compressor piece by piece as it is made. Throws what the deflate throws (the
  // stream is then unchanged).
  bool DeflateNow();
  // The bytes WriteValueTo writes for the stream now (its dictionary and its data),
  // counted without being kept. Data that writing would deflate is deflated first,
  // on the calling thread (DeflateNow), so the write itself uses that result; other
  // data is moved into the stream's memory (Compact), so data that can be made only
  // once is still there for the write. The dictionary is settled as the write
  // settles it. Throws what DeflateNow and the write throw.
  std::uint64_t WrittenSize();
  // Whether the data was deflated ahead of the write, or handed over to be.
  bool HandedToCompressor() const { return pending_ || deflated_ || deflateError_; }
  // False while data handed to a compressor is still being deflated: writing would
  // wait for it.
  bool ReadyToWrite() const;
  // The size of the data deflated ahead, waiting for it; 0 for data that was not.
  // Raises the compressor's failure.
  std::uint64_t DeflatedSize() { return HandedToCompressor() ? DeflatedData().Size : 0; }
  // Makes the next write the last: data deflated ahead is freed piece by piece as it
  // is written. A later write throws EPdfInvalidOperation; a write that fails
  // half-way leaves its failure to be raised by every later one.
  void FreeDataAsWritten() { freeAsWritten_ = true; }

  // Writes the dictionary and the data; with data handed to a compressor, waits for
  // its result and raises the compressor's failure here.
  void WriteValueTo(TPdfWrite& writer) override;
  void CollectReferences(std::vector<std::int32_t>& numbers) const override;

 protected:
  // Makes `data` the stream's whole data, in place of data written through
  // Writer(); for a stream that has none yet.
  void SetRawData(std::unique_ptr<TRawData> data);
  // Writes raw data given by SetRawData() into the stream's own memory, allocated
  // once at its size, and frees the raw data. Nothing when there is none.
  void MoveRawDataToMemory();

 private:
  // True while the filters name FlateDecode.
  bool NamesFlateDecode() const;
  // The data deflated ahead: takes the compressor's result when it is first
  // needed, waiting for it. Raises the compressor's failure, then and later.
  TDeflated& DeflatedData();

  const std::uint32_t codePage_;
  // Declared before the writer so that it outlives the writer that points at it.
  // Null once its data went to a compressor.
  std::unique_ptr<THeapMemoryStream> data_;
  std::unique_ptr<TPdfWrite> writer_;
  std::unique_ptr<TRawData> rawData_;
  std::unique_ptr<TPdfDictionary> attributes_;
  TPdfArray* filters_;  // owned by attributes_ as its "Filter" value
  // Data deflated ahead: the compressor's pending result until it is taken, then
  // the result itself, or the failure taking it raised.
  std::optional<TDeflateResult> pending_;
  std::optional<TDeflated> deflated_;
  std::exception_ptr deflateError_;
  bool freeAsWritten_ = false;
};

}  // namespace tarnwell::pdf
