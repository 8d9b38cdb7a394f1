// Byte streams that the writer (TPdfWrite) hands its output to.
//
// TOutputStream is the one interface the engine writes through. Write() either takes
// every byte it is given or throws EStreamError; there is no partial success, so a
// short write or a full disk can never pass unnoticed. Position() is the offset at
// which the next byte lands; the writer reads it once, when it is created, and counts
// from there with 64-bit offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace tarnwell::pdf {

class TOutputStream {
 public:
  virtual ~TOutputStream() = default;
  // Appends `count` bytes at the current position. Throws EStreamError when the
  // stream cannot take all of them.
  virtual void Write(const void* data, std::size_t count) = 0;
  virtual std::uint64_t Position() const = 0;
  // The first `count` bytes of the stream. Only streams that can be read back
  // implement it; the default throws EPdfInvalidOperation "ContentsAsString".
  virtual std::string ReadFromStart(std::uint64_t count);
};

// A growable memory stream: one contiguous block with a size, a capacity and a
// position. Capacity changes go through SetCapacity(), which rounds up to whole
// 32 KiB steps and never shrinks except to nothing, so a stream filled row by row
// reallocates only every 32 KiB. Data whose size is known before it is written is
// given its block at once with Reserve(), exactly as large as it needs. Failing to
// grow throws EStreamError "THeapMemoryStream"; the stream keeps its previous
// contents then.
class THeapMemoryStream final : public TOutputStream {
 public:
  static constexpr std::size_t kGrowthStep = 32768;

  THeapMemoryStream() = default;
  THeapMemoryStream(const THeapMemoryStream&) = delete;
  THeapMemoryStream& operator=(const THeapMemoryStream&) = delete;

  void Write(const void* data, std::size_t count) override;
  std::uint64_t Position() const override { return position_; }
  std::string ReadFromStart(std::uint64_t count) override;

  // Reads up to `count` bytes from the position; returns how many were read.
  std::size_t Read(void* data, std::size_t count);
  // Moves the position (within 0 .. Size()); throws EStreamError past the end.
  void Seek(std::size_t position);
  // Sets the size (growing the capacity as needed); the position is clamped to it.
  void SetSize(std::size_t size);
  // Makes the capacity exactly `capacity` bytes when it is less (contents kept), so
  // that writing that many bytes allocates nothing more.
  void Reserve(std::size_t capacity);

  std::size_t Size() const { return size_; }
  std::size_t Capacity() const { return capacity_; }
  // The block itself; valid until the next write or size change. Null when empty.
  const std::uint8_t* Memory() const { return block_.get(); }

 private:
  struct FreeDeleter {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  // Applies the growth policy for a wanted size (see class comment).
  void SetCapacity(std::size_t wanted);
  // Moves the contents to a block of exactly `capacity` bytes.
  void Reallocate(std::size_t capacity);

  std::unique_ptr<std::uint8_t, FreeDeleter> block_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t position_ = 0;
};

// Stream data that is made as it is written out, in order and piece by piece,
// rather than kept whole: a block in memory, or the samples of an image made from
// its bitmap (see TImageSamples). It owns, or refers to, what it is made from.
class TRawData {
 public:
  virtual ~TRawData() = default;
  // The number of bytes WriteTo() writes.
  virtual std::uint64_t Size() const = 0;
  // The memory it owns until it is freed: what waiting to be deflated costs.
  virtual std::uint64_t MemoryHeld() const = 0;
  // Writes the Size() bytes to `target`, in order. A failure of the target
  // propagates; the data stays as it was, so it can be written again.
  virtual void WriteTo(TOutputStream& target) const = 0;
};

// The first `size` bytes of a memory stream, owned or only referred to.
class TMemoryData final : public TRawData {
 public:
  TMemoryData(std::unique_ptr<THeapMemoryStream> owned, std::uint64_t size);
  // Refers to `stream`, which must outlive this object and not change meanwhile.
  TMemoryData(const THeapMemoryStream& stream, std::uint64_t size);
  std::uint64_t Size() const override { return size_; }
  std::uint64_t MemoryHeld() const override { return owned_ ? owned_->Capacity() : 0; }
  void WriteTo(TOutputStream& target) const override;
  // Gives the owned stream back (null when it only refers to one); this object
  // must not be used afterwards.
  std::unique_ptr<THeapMemoryStream> Release() { return std::move(owned_); }

 private:
  std::unique_ptr<THeapMemoryStream> owned_;
  const THeapMemoryStream& stream_;
  std::uint64_t size_;
};

// A stream over a C stdio FILE that it does not own. Every fwrite() is checked:
// fewer bytes taken than given (ENOSPC, EIO, a closed pipe) throws EStreamError
// with the system's error text. Position() counts from the file position at
// construction (0 for a stream that cannot tell it, such as a pipe).
class TStdioStream final : public TOutputStream {
 public:
  explicit TStdioStream(std::FILE* file);
  void Write(const void* data, std::size_t count) override;
  std::uint64_t Position() const override { return position_; }

 private:
  std::FILE* file_;
  std::uint64_t position_ = 0;
};

// A stream that keeps nothing and only counts: the size a document would have on
// disk, or a stand-in for a very large file. It may start at any offset.
class TCountingStream final : public TOutputStream {
 public:
  explicit TCountingStream(std::uint64_t start = 0) : position_(start) {}
  void Write(const void*, std::size_t count) override { position_ += count; }
  std::uint64_t Position() const override { return position_; }

 private:
  std::uint64_t position_;
};

}  // namespace tarnwell::pdf
