// Saving a document: the one-pass file layout, written through a replacement file
// so that a failed save never touches an existing file.
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "pdf/document.h"
#include "pdf/errors.h"
#include "pdf/file_identifier.h"
#include "pdf/file_save.h"
#include "platform/file_replacement.h"

namespace tarnwell::pdf {

void TPdfDocument::WriteToStream(TOutputStream& stream, std::optional<TDateTime> modDate) {
  if (pageCount_ == 0) throw EPdfInvalidOperation("GetPage");
  if (modDate) {
    Information()->SetModDate(*modDate);
  } else if (dates_.Mode == TDateMode::Fixed) {
    Information()->SetModDate(dates_.Moment);
  } else if (dates_.Mode == TDateMode::Clock) {
    Information()->SetModDate(TDateTime::Now());
  }
  catalog_->UpdateOpenAction();
  if (pdfA_) CompleteArchiveMaterial();
  // The fonts know their characters only now that every page is drawn.
  for (const auto& font : fonts_) font->Complete();
  // Images still waiting for a worker are deflated here rather than waited for.
  if (deflatePool_) deflatePool_->RunQueued();

  // An identifier derived from the content is the digest of every byte before the
  // trailer that holds it.
  std::optional<TDigestingStream> digesting;
  if (pdfA_ && contentDerivedId_) digesting.emplace(stream);
  TPdfWrite writer(digesting ? static_cast<TOutputStream&>(*digesting) : stream, codePage_);
  header_->WriteTo(writer);
  xref_->WriteBody(writer);
  trailer_->XrefAddress = static_cast<std::int64_t>(writer.OutputPosition());
  xref_->WriteTable(writer);
  if (digesting) {
    writer.Flush();
    SetFileIdentifier(HexStringOf(digesting->Digest()));
  }
  trailer_->Attributes().FindNumber("Size")->Value = xref_->EntryCount();
  trailer_->WriteTo(writer);
  writer.Flush();
}

namespace {

[[noreturn]] void Fail(TSaveStep step, const std::string& path, int error, std::string description) {
  throw ESaveError(TSaveError{step, path, error, std::move(description)});
}

void StopIfCancelled(ISaveMonitor* monitor, const std::string& target) {
  if (monitor != nullptr && monitor->CancelRequested()) {
    Fail(TSaveStep::Cancel, target, 0, "the save of " + target + " was stopped");
  }
}

TSaveStep StepOf(platform::TReplaceStep step) {
  switch (step) {
    case platform::TReplaceStep::Prepare: return TSaveStep::Prepare;
    case platform::TReplaceStep::Create: return TSaveStep::Create;
    case platform::TReplaceStep::Write: return TSaveStep::Write;
    case platform::TReplaceStep::Finish: return TSaveStep::Finish;
    case platform::TReplaceStep::Replace: return TSaveStep::Replace;
  }
  return TSaveStep::Write;
}

[[noreturn]] void FailAs(const platform::EFileReplaceError& e) {
  Fail(StepOf(e.Step()), e.Path(), e.Errno(), e.Description());
}

// Passes the temporary file's name and end on to the save's monitor.
class TMonitorWatcher final : public platform::ITemporaryFileWatcher {
 public:
  explicit TMonitorWatcher(ISaveMonitor& monitor) : monitor_(monitor) {}
  void TemporaryFileNamed(const std::string& path) override { monitor_.TemporaryFileNamed(path); }
  void TemporaryFileGone() override { monitor_.TemporaryFileGone(); }

 private:
  ISaveMonitor& monitor_;
};

// The stream a save writes through: a buffer in front of the replacement file.
// Each handover to the file asks the monitor whether to go on.
class TFileSink final : public TOutputStream {
 public:
  TFileSink(platform::TFileReplacement& file, ISaveMonitor* monitor)
      : file_(file), monitor_(monitor), buffer_(new std::uint8_t[kBufferSize]) {}

  void Write(const void* data, std::size_t count) override {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    position_ += count;
    if (count <= kBufferSize - used_) {
      std::memcpy(buffer_.get() + used_, bytes, count);
      used_ += count;
      return;
    }
    Drain();
    if (count < kBufferSize) {
      std::memcpy(buffer_.get(), bytes, count);
      used_ = count;
      return;
    }
    // A long block (an image's data) goes out directly, in pieces, so that a cancel
    // is seen between them.
    for (std::size_t done = 0; done < count; done += kDirectPiece) {
      HandOver(bytes + done, std::min(kDirectPiece, count - done));
    }
  }
  std::uint64_t Position() const override { return position_; }

  // Hands what is still buffered to the file.
  void Drain() {
    if (used_ == 0) return;
    HandOver(buffer_.get(), used_);
    used_ = 0;
  }

 private:
  static constexpr std::size_t kBufferSize = 256 * 1024;
  static constexpr std::size_t kDirectPiece = 4 * 1024 * 1024;

  void HandOver(const std::uint8_t* bytes, std::size_t count) {
    StopIfCancelled(monitor_, file_.Target());
    file_.Write(bytes, count);
  }

  platform::TFileReplacement& file_;
  ISaveMonitor* const monitor_;
  const std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t used_ = 0;
  std::uint64_t position_ = 0;
};

}  // namespace

void TPdfDocument::SaveToFile(const std::string& path, ISaveMonitor* monitor) {
  if (path.empty()) Fail(TSaveStep::Prepare, path, 0, "no output file name given");
  if (path.back() == '/') Fail(TSaveStep::Prepare, path, EISDIR, "cannot write " + path);
  // A document without a page fails before any file is touched.
  if (pageCount_ == 0) Fail(TSaveStep::Prepare, path, 0, "cannot write " + path + ": the document has no page");
  try {
    std::optional<TMonitorWatcher> watcher;
    if (monitor != nullptr) watcher.emplace(*monitor);
    platform::TFileReplacement file(path, watcher ? &*watcher : nullptr);
    const std::string& target = file.Target();
    try {
      TFileSink sink(file, monitor);
      WriteToStream(sink, std::nullopt);
      sink.Drain();
    } catch (const ESaveError&) {
      throw;
    } catch (const platform::EFileReplaceError&) {
      throw;
    } catch (const std::bad_alloc&) {
      Fail(TSaveStep::Write, target, ENOMEM, "cannot write " + target);
    } catch (const std::exception& e) {
      Fail(TSaveStep::Write, target, 0, "cannot write " + target + " (" + e.what() + ")");
    }
    file.Finish();
    StopIfCancelled(monitor, target);
    file.Commit();
  } catch (const platform::EFileReplaceError& e) {
    FailAs(e);
  } catch (const std::bad_alloc&) {
    Fail(TSaveStep::Prepare, path, ENOMEM, "cannot write " + path);
  }
}

bool TPdfDocument::WriteToFile(const std::string& path) noexcept {
  try {
    SaveToFile(path);
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace tarnwell::pdf
