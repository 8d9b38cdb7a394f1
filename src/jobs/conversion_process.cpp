#include "jobs/conversion_process.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "imaging/animation_canvas.h"
#include "imaging/frame_rows.h"
#include "imaging/multi_frame_image.h"
#include "jobs/archive_refusal.h"
#include "jobs/frame_page.h"
#include "jobs/job_texts.h"
#include "pdf/deflate_pool.h"
#include "pdf/document.h"
#include "pdf/errors.h"

namespace tarnwell::jobs {

namespace {

// Frames of more pixels than this become samples row by row, as they are deflated
// on the job's thread, from the frame the image library decoded, rather than a
// display-format bitmap of their own first: such a bitmap would be larger than the
// deflate pool's whole budget, which deflates it alone anyway.
constexpr std::uint64_t kRowByRowPixels = pdf::TDeflatePool::kDefaultBudget / 4;

// Ends the making of a page whose rows are being read once a stop is requested.
class EStopRequested : public std::exception {
 public:
  const char* what() const noexcept override { return "stopped"; }
};

}  // namespace

TConversionProcess::TConversionProcess(const imaging::TImageLibrary& library,
                                       IConversionHost& host)
    : images_(library), host_(host) {}

TConversionResult TConversionProcess::Execute() {
  TConversionResult result;
  checkedCount_ = 0;
  itemsStarted_ = 0;

  TConversionInputs inputs;
  bool busy = false;
  // Leaves the busy state on every path; the document is already gone by then.
  const auto finish = [&] {
    if (busy) {
      host_.LeaveBusyState();
    }
    host_.UpdatePreviewHint();
  };

  try {
    inputs = host_.ReadInputs();
    asShown_ = inputs.AsShown;
    keepPalette_ = inputs.KeepPalette;
    if (const std::string problem = LayoutProblem(inputs.Layout); !problem.empty()) {
      throw std::invalid_argument("Cannot lay out the pages: " + problem);
    }
    for (const TImageListRow& row : inputs.Rows) {
      if (row.Ticked) {
        ++checkedCount_;
      }
    }
    result.CheckedCount = checkedCount_;
    host_.UpdatePreviewHint();
    host_.EnterBusyState();
    busy = true;

    // A document that cannot be made as asked is refused before any work, as a
    // save that failed: nothing is written.
    if (const std::string refusal = ArchiveRefusal(inputs); !refusal.empty()) {
      host_.ShowSaveError(TSaveFailure{inputs.OutputPath, 0, "PDF/A: " + refusal, 0});
      finish();
      return result;
    }

    // The document lives only inside this block; it is freed on every way out.
    auto document = std::make_unique<pdf::TPdfDocument>(false, 0, inputs.PdfA);
    if (inputs.Thumbnails) {
      document->Catalog()->SetPageMode(2);  // "UseThumbs"
    }
    document->SetInformation(ProducerText(), CreatorText(), inputs.Title, inputs.Author,
                             inputs.Subject, inputs.Keywords);
    document->Information()->SetCreationDate(pdf::TDateTime::Now());
    // The composer lives no longer than the document it fills.
    struct TReleaseComposer {
      std::unique_ptr<TPageComposer>& Composer;
      ~TReleaseComposer() { Composer.reset(); }
    } releaseComposer{composer_};
    if (!inputs.Layout.IsFrameSize()) StartLayout(*document, inputs);

    for (std::size_t index = 0; index < inputs.Rows.size(); ++index) {
      if (host_.StopRequested()) {
        result.Stopped = true;
        break;
      }
      if (!inputs.Rows[index].Ticked) {
        continue;
      }
      itemNumber_ = static_cast<std::int32_t>(index + 1);
      ConvertRow(*document, inputs.Rows[index], result);
    }
    // From here on a stop no longer ends the reading of a page's rows (see
    // StopPoint): a save that has begun is stopped only through the host's
    // SaveMonitor. Set before the last look at the stop request, so that rows
    // either stop for a stop seen here or go on to be written.
    writing_ = true;
    if (!result.Stopped && host_.StopRequested()) {
      result.Stopped = true;
    }
    if (composer_) {
      composer_->Finish();
      result.CaptionsLeftOut = composer_->CaptionsLeftOut();
    }
    if (!result.Stopped) {
      WriteDocument(*document, inputs, result);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (result.Written && inputs.OpenAfter) {
    host_.OpenWithShell(inputs.OutputPath);
  }
  return result;
}

void TConversionProcess::ConvertRow(pdf::TPdfDocument& document, const TImageListRow& row,
                                    TConversionResult& result) {
  if (host_.ShowPreviewsDuringConversion()) {
    host_.SelectCurrentRow(itemNumber_);
  }
  ++itemsStarted_;

  const int failedBefore = result.FailedFrames;
  int frameCount = 0;
  std::string damage;
  // Frames as shown are drawn on the animation's screen, which a GIF's header
  // declares; files of other types (FreeImage reads them too) have no screen, and
  // their frames are pages of their own size as they are without the choice.
  std::optional<imaging::TAnimationCanvas> canvas;
  try {
    // Drawn as shown, transparency follows each pixel's index, whatever the size
    // of the frame's colour table.
    images_.OpenMultiFrameImage(row.Path, imaging::TDamagedGif::WholeFrames,
                                asShown_ ? imaging::TGifIndices::Whole : imaging::TGifIndices::TableDepth);
    frameCount = images_.FrameCount();
    damage = images_.DamageText();
    if (asShown_) {
      if (const auto screen = images_.LogicalScreen()) canvas.emplace(*screen);
    }
  } catch (const std::exception&) {
    // A file the image library cannot take (even by running out of memory while
    // opening it) contributes no page, like a file of an unknown type.
    images_.CloseMultiFrameImage();
    frameCount = 0;
    damage.clear();
  }
  if (frameCount <= 0 && damage.empty()) {
    result.UnreadableFiles.push_back(row.Path);
  }

  // What the captions say of each frame; the time runs on through the delays of
  // the frames before, whether or not they became pages.
  TFrameCaption caption;
  caption.Path = row.Path;
  caption.ItemNumber = itemNumber_;
  caption.FrameCount = frameCount;
  std::uint64_t elapsed = 0;
  // A file may hold many frames, each a large page: a stop takes effect before the
  // next frame (and, through StopPoint, within a large page).
  bool stopped = false;
  for (int frame = 0; frame < frameCount && !stopped; ++frame) {
    if (host_.StopRequested()) {
      stopped = true;
      break;
    }
    caption.FrameNumber = frame + 1;
    const std::optional<std::uint32_t> delay = images_.FrameDelay(frame);
    caption.StartTime = delay ? std::optional<std::uint64_t>(elapsed) : std::nullopt;
    elapsed += delay.value_or(0);
    TPageStatus status;
    status.Caption = row.Path;
    status.ItemNumber = itemNumber_;
    status.FrameIndex = frame;
    status.FrameCount = frameCount;
    status.Progress = PercentOf(itemsStarted_, checkedCount_);
    host_.ShowPageStatus(status);
    stopped = !ConvertCurrentFrame(document, row.Path, frame, canvas ? &*canvas : nullptr, result, caption) &&
              host_.StopRequested();
  }
  if (canvas) {
    // Pages of this canvas may still wait to be deflated, reading it; the next
    // file's canvas is not added to them beyond the deflate pool's budget.
    document.WaitForImageRoom(canvas->ScreenBytes());
  }
  if (stopped) return;
  // The damage says why the file ends where it does, in place of what the library
  // said when it gave up on the file.
  if (!damage.empty()) {
    result.DamagedFiles.push_back(row.Path);
    host_.ShowFrameError(damage);
    return;
  }
  // The row's file is still the open image: keep what the library said about it
  // when something of it was lost, so a host can say why (once per file).
  if (frameCount <= 0 || result.FailedFrames > failedBefore) {
    std::string message = images_.DecoderMessage();
    if (!message.empty()) {
      result.DecoderMessages.push_back({row.Path, std::move(message)});
    }
  }
}

bool TConversionProcess::ConvertCurrentFrame(pdf::TPdfDocument& document, const std::string& path,
                                             int frameIndex, imaging::TAnimationCanvas* canvas,
                                             TConversionResult& result, const TFrameCaption& caption) {
  std::string error;
  std::string incomplete;  // a page made of a frame whose data ends early
  bool pageAdded = false;  // the page stays even when its image then fails
  // Making the picture is guarded too: a frame the library could not decode, or one
  // too large to hold, is reported like an engine error instead of ending the job.
  // It fails before AddPage, so such a frame leaves no empty page behind.
  const std::function<void()> stopPoint = [this] { StopPoint(); };
  try {
    // The frame stays locked only inside this block.
    const imaging::TFrameLock frame(images_, frameIndex);
    if (canvas != nullptr) {
      // Pages made of the canvas before may still wait to be deflated: the rows this
      // frame changes are copied for them first, within the deflate pool's budget.
      document.WaitForImageRoom(canvas->PageBytes());
      canvas->DrawFrame(images_);
      PlaceRows(document, *canvas->Shown(stopPoint), caption, pageAdded);
    } else if (std::uint64_t{images_.FrameWidth()} * images_.FrameHeight() > kRowByRowPixels) {
      imaging::TFrameRows rows(images_, stopPoint);
      PlaceRows(document, rows, caption, pageAdded);
    } else {
      // The frame's palette indices when they are to be kept: the engine need not
      // find its colours again.
      PlaceFrame(document, images_.FrameBitmapBytes(keepPalette_),
                 [this] { return TFramePicture{images_.CreateFrameBitmap(keepPalette_), nullptr}; }, caption,
                 pageAdded);
    }
    incomplete = images_.IncompleteFrameText();
  } catch (const EStopRequested&) {
    // Nothing will be written; the page made so far does not matter.
    if (pageAdded) ++result.PageCount;
    return false;
  } catch (...) {
    error = FrameErrorText(std::current_exception(), frameIndex + 1, path);
  }
  if (pageAdded) ++result.PageCount;
  if (composer_) {
    if (std::optional<std::string> notice = composer_->TakeOverflowNotice()) host_.ShowNotice(*notice);
  }
  if (!error.empty()) {
    ++result.FailedFrames;
    host_.ShowFrameError(error);
    return false;
  }
  if (!incomplete.empty()) {
    ++result.IncompleteFrames;
    host_.ShowFrameError(incomplete);
  }
  return true;
}

void TConversionProcess::StartLayout(pdf::TPdfDocument& document, const TConversionInputs& inputs) {
  // A grid gives every frame the scale of the largest, so it needs the frames'
  // sizes before the first page; they come from the files' headers.
  TPixelSize largest;
  if (inputs.Layout.HasGrid()) {
    largest = LargestFrame(images_, inputs.Rows, asShown_, [this] { return host_.StopRequested(); });
  }
  if (inputs.Layout.Captions && !captionFonts_) captionFonts_ = std::make_unique<TCaptionFonts>();
  composer_ = std::make_unique<TPageComposer>(document, inputs.Layout, largest, captionFonts_.get());
}

void TConversionProcess::PlaceFrame(pdf::TPdfDocument& document, std::uint64_t pictureBytes,
                                    const TFramePictureMaker& makePicture, const TFrameCaption& caption,
                                    bool& pageAdded) {
  if (composer_) {
    document.WaitForImageRoom(pictureBytes);
    TFramePicture picture = makePicture();
    if (!picture.Pixels) throw pdf::EPdfInvalidValue("TPdfImage");
    const TPixelSize size{static_cast<std::uint32_t>(picture.Pixels->Width()),
                          static_cast<std::uint32_t>(picture.Pixels->Height())};
    composer_->AddFrame(
        size,
        [&] { return document.ImageForBitmap(std::move(picture.Pixels), std::move(picture.Mask), keepPalette_); },
        caption, pageAdded);
  } else {
    AddFramePage(document, pictureBytes, makePicture, keepPalette_, pageAdded);
  }
}

void TConversionProcess::PlaceRows(pdf::TPdfDocument& document, pdf::TPictureRows& rows,
                                   const TFrameCaption& caption, bool& pageAdded) {
  if (composer_) {
    composer_->AddFrame(
        TPixelSize{static_cast<std::uint32_t>(rows.Width()), static_cast<std::uint32_t>(rows.Height())},
        [&] { return document.ImageForRows(rows, keepPalette_); }, caption, pageAdded);
  } else {
    AddRowsPage(document, rows, keepPalette_, pageAdded);
  }
}

void TConversionProcess::StopPoint() const {
  // The stop request first: a stop seen here before the document is written is
  // seen by Execute too, which then writes nothing.
  if (host_.StopRequested() && !writing_.load()) throw EStopRequested();
}

void TConversionProcess::WriteDocument(pdf::TPdfDocument& document,
                                       const TConversionInputs& inputs,
                                       TConversionResult& result) {
  host_.ShowWritingStatus();
  // A document without pages is no valid PDF; it is reported as a failed save
  // without touching the output path, so an existing file there stays as it was.
  if (result.PageCount == 0) {
    host_.ShowSaveError(TSaveFailure{inputs.OutputPath, 0, kNoPageConvertedText, 0});
    return;
  }
  try {
    document.SaveToFile(inputs.OutputPath, host_.SaveMonitor());
    result.Written = true;
  } catch (const pdf::ESaveError& e) {
    if (e.Error().Step == pdf::TSaveStep::Cancel) {
      result.Stopped = true;
      return;
    }
    host_.ShowSaveError(
        TSaveFailure{inputs.OutputPath, result.PageCount, e.Error().Message(), e.Error().Errno});
  }
}

}  // namespace tarnwell::jobs
