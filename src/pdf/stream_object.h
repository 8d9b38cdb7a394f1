// TPdfStream: a PDF stream object, its dictionary and the data collected for it.
//
// The data goes through Writer() into the stream's own THeapMemoryStream and stays
// in memory until the stream is written. Writing settles the dictionary for good:
// data of 100 bytes or more with the FlateDecode filter is deflated in one pass
// (zlib level 7, 15-bit window with header, memory level 8, default strategy);
// shorter data drops the filter and is written as it is, without a Filter key.
// A stream is therefore written at most once.
//
// A complete stream can hand its data to a TDeflatePool ahead of the write
// (HandToCompressor); the pool deflates it with the same call and frees the raw
// data, and the write then uses that result. The file's bytes do not change.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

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
  // The data writer. EPdfInvalidOperation once the data went to a compressor.
  TPdfWrite& Writer();
  // The data collected so far (flushes the writer). EPdfInvalidOperation once the
  // data went to a compressor.
  const THeapMemoryStream& Data();

  // Declares the data complete and, when writing would deflate it (FlateDecode in
  // the filters, kMinCompressedSize bytes or more), hands it to `pool`; the stream
  // keeps only the pending result and no longer accepts data. Returns whether it
  // handed the data over. If the pool cannot take it, it throws and the stream is
  // unchanged. The filter array must keep FlateDecode afterwards: writing a stream
  // whose filter was removed after the hand-over throws EPdfInvalidOperation, as
  // the raw data is gone.
  bool HandToCompressor(TDeflatePool& pool);
  bool HandedToCompressor() const { return deflated_.has_value(); }

  // Writes the dictionary and the data; with data handed to a compressor, waits for
  // its result and raises the compressor's failure here.
  void WriteValueTo(TPdfWrite& writer) override;

 private:
  // True while the filters name FlateDecode.
  bool NamesFlateDecode() const;
  void WriteDeflated(TPdfWrite& writer, TPdfNumber& length, const std::uint8_t* bytes, std::uint64_t size);

  // Declared first so that it outlives the writer that points at it. Both are null
  // once the data went to a compressor.
  std::unique_ptr<THeapMemoryStream> data_;
  std::unique_ptr<TPdfWrite> writer_;
  std::unique_ptr<TPdfDictionary> attributes_;
  TPdfArray* filters_;  // owned by attributes_ as its "Filter" value
  std::optional<TDeflateResult> deflated_;
};

}  // namespace tarnwell::pdf
