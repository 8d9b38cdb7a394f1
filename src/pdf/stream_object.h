// TPdfStream: a PDF stream object, its dictionary and the data collected for it.
//
// The data goes through Writer() into the stream's own THeapMemoryStream and stays
// in memory until the stream is written. Writing settles the dictionary for good:
// data of 100 bytes or more with the FlateDecode filter is deflated in one pass
// (zlib level 7, 15-bit window with header, memory level 8, default strategy);
// shorter data drops the filter and is written as it is, without a Filter key.
// A stream is therefore written at most once.
#pragma once

#include <cstdint>
#include <memory>

#include "pdf/containers.h"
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
  TPdfWrite& Writer() { return *writer_; }
  // The data collected so far (flushes the writer).
  const THeapMemoryStream& Data();

  void WriteValueTo(TPdfWrite& writer) override;

 private:
  // Declared first so that it outlives the writer that points at it.
  std::unique_ptr<THeapMemoryStream> data_;
  std::unique_ptr<TPdfWrite> writer_;
  std::unique_ptr<TPdfDictionary> attributes_;
  TPdfArray* filters_;  // owned by attributes_ as its "Filter" value
};

// Deflates `size` bytes with the engine's settings; throws std::bad_alloc when zlib
// runs out of memory and EStreamError for any other zlib failure.
std::unique_ptr<std::uint8_t[]> DeflateBytes(const std::uint8_t* data, std::uint64_t size,
                                             std::uint64_t& compressedSize);

}  // namespace tarnwell::pdf
