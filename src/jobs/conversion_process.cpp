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
#include "jobs/each_output.h"
#include "jobs/frame_page.h"
#include "jobs/job_texts.h"
#include "jobs/repeated_frames.h"
#include "pdf/deflate_pool.h"
#include "pdf/document.h"
#include "pdf/errors.h"

namespace tarnwell::jobs {

namespace {

// Frames read row by row are those whose display-format bitmap would outgrow the
// deflate pool's budget.
static_assert(kRowByRowPixels == pdf::TDeflatePool::kDefaultBudget / 4);

// Ends the making of a page whose rows are being read once a stop is requested.
class EStopRequested : public std::exception {
 public:
  const char* what() const noexcept override { return "stopped"; }
};

}  // namespace

TConversionProcess::TConversionProcess(const imaging::TImageLibrary& library,
                                       IConversionHost& host)
    : library_(library), images_(library), host_(host) {}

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
    if (const std::string problem = inputs.Frames.Problem(); !problem.empty()) throw EFrameChoiceError(problem);
    if (const std::string problem = LayoutProblem(inputs.Layout); !problem.empty()) {
      throw std::invalid_argument("Cannot lay out the pages: " + problem);
    }
    asShown_ = inputs.AsShown;
    keepPalette_ = inputs.KeepPalette;
    frames_ = inputs.Frames;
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
      const std::string& target = inputs.EachFolder.empty() ? inputs.OutputPath : inputs.EachFolder;
      host_.ShowSaveError(TSaveFailure{target, 0, "PDF/A: " + refusal, 0});
      finish();
      return result;
    }
    if (inputs.Layout.Captions && !captionFonts_) captionFonts_ = std::make_unique<TCaptionFonts>();

    if (inputs.EachFolder.empty()) {
      ConvertToOneDocument(inputs, result);
    } else {
      ConvertToEachDocument(inputs, result);
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  if (result.Written && inputs.OpenAfter) {
    host_.OpenWithShell(inputs.EachFolder.empty() ? inputs.OutputPath : inputs.EachFolder);
  }
  return result;
}

TConversionProcess::TDocumentWork TConversionProcess::NewDocument(const TConversionInputs& inputs,
                                                                   const std::vector<TImageListRow>& rows) {
  TDocumentWork work;
  work.Document = std::make_unique<pdf::TPdfDocument>(false, 0, inputs.PdfA);
  pdf::TPdfDocument& document = *work.Document;
  if (inputs.Thumbnails) {
    document.Catalog()->SetPageMode(2);  // "UseThumbs"
  } else if (inputs.Frames.Slideshow) {
    document.Catalog()->SetPageMode(3);  // "FullScreen"
  }
  document.SetInformation(ProducerText(), CreatorText(), inputs.Title, inputs.Author, inputs.Subject,
                          inputs.Keywords);
  ApplyDates(document, inputs.Dates);
  // Dates that do not depend on the run make the same bytes each time only when an
  // archival document's file identifier does not either: it is then made from the
  // file's content instead of at random.
  document.SetContentDerivedId(inputs.Dates.Reproducible());
  if (!inputs.Layout.IsFrameSize()) {
    // A grid gives every frame the scale of the largest that becomes a page, so it
    // needs the sizes of the frames chosen before the first page; they come from
    // the files' headers.
    TPixelSize largest;
    if (inputs.Layout.HasGrid()) {
      largest = LargestFrame(images_, rows, asShown_, frames_, [this] { return host_.StopRequested(); });
    }
    work.Composer = std::make_unique<TPageComposer>(document, inputs.Layout, largest, captionFonts_.get());
  }
  return work;
}

void TConversionProcess::ConvertToOneDocument(const TConversionInputs& inputs, TConversionResult& result) {
  // The document lives only inside this block; it is freed on every way out.
  TDocumentWork work = NewDocument(inputs, inputs.Rows);
  TDocumentOutcome outcome;
  outcome.Path = inputs.OutputPath;
  int selected = 0;
  bool someFrames = false;
  for (std::size_t index = 0; index < inputs.Rows.size(); ++index) {
    if (host_.StopRequested()) {
      result.Stopped = true;
      break;
    }
    if (!inputs.Rows[index].Ticked) {
      continue;
    }
    itemNumber_ = static_cast<std::int32_t>(index + 1);
    const TRowFrames frames = ConvertRow(work, inputs.Rows[index], result);
    selected += frames.Selected;
    someFrames = someFrames || frames.FrameCount > 0;
  }
  // From here on a stop no longer ends the reading of a page's rows (see
  // StopPoint): a save that has begun is stopped only through the host's
  // SaveMonitor. Set before the last look at the stop request, so that rows
  // either stop for a stop seen here or go on to be written.
  work.Writing->store(true);
  if (!result.Stopped && host_.StopRequested()) {
    result.Stopped = true;
  }
  FinishLayout(work, result);
  if (result.Stopped) {
    return;
  }
  outcome.Flawless = result.Flawless();
  if (selected == 0 && someFrames) {
    // The choices picked nothing from files that have frames: nothing to write,
    // and an existing file stays as it was.
    result.NothingSelected = outcome.NothingSelected = true;
    host_.ShowSaveError(TSaveFailure{inputs.OutputPath, 0, kNothingSelectedText, 0});
    result.Documents.push_back(outcome);
    return;
  }
  WriteDocument(work, inputs.OutputPath, inputs, outcome, result);
  result.Documents.push_back(outcome);
}

void TConversionProcess::ConvertToEachDocument(const TConversionInputs& inputs, TConversionResult& result) {
  std::vector<std::string> gifs;
  for (const TImageListRow& row : inputs.Rows) {
    if (row.Ticked) gifs.push_back(row.Path);
  }
  const std::vector<std::string> targets = EachDocumentPaths(gifs, inputs.EachFolder);
  std::size_t ticked = 0;
  int selectedAnywhere = 0;
  bool someFrames = false;
  for (std::size_t index = 0; index < inputs.Rows.size(); ++index) {
    if (host_.StopRequested()) {
      result.Stopped = true;
      break;
    }
    const TImageListRow& row = inputs.Rows[index];
    if (!row.Ticked) {
      continue;
    }
    itemNumber_ = static_cast<std::int32_t>(index + 1);
    TDocumentOutcome outcome;
    outcome.Path = targets[ticked++];
    // Each document lives only for its row, and is laid out on its own.
    TDocumentWork work = NewDocument(inputs, {row});
    const TConversionResult before = result;
    const TRowFrames frames = ConvertRow(work, row, result);
    FinishLayout(work, result);
    selectedAnywhere += frames.Selected;
    someFrames = someFrames || frames.FrameCount > 0;
    outcome.Flawless = result.FailedFrames == before.FailedFrames &&
                       result.IncompleteFrames == before.IncompleteFrames &&
                       result.CaptionsLeftOut == before.CaptionsLeftOut &&
                       result.UnreadableFiles.size() == before.UnreadableFiles.size() &&
                       result.DamagedFiles.size() == before.DamagedFiles.size();
    // A stop asked for while the row was converted leaves its document unwritten
    // (as in ConvertToOneDocument, the flag is set before the last look).
    work.Writing->store(true);
    if (host_.StopRequested()) {
      result.Stopped = true;
      break;
    }
    if (frames.Selected == 0 && frames.FrameCount > 0) {
      outcome.NothingSelected = true;
      host_.ShowNotice(row.Path + ": the frames chosen select none of its frames; " + outcome.Path +
                       " is not written");
      result.Documents.push_back(outcome);
      continue;
    }
    WriteDocument(work, outcome.Path, inputs, outcome, result);
    result.Documents.push_back(outcome);
    if (outcome.Cancelled) {
      result.Stopped = true;
      break;
    }
  }
  if (!result.Stopped && selectedAnywhere == 0 && someFrames) {
    result.NothingSelected = true;
    host_.ShowSaveError(TSaveFailure{inputs.EachFolder, 0, kNothingSelectedText, 0});
  }
}

TConversionProcess::TRowFrames TConversionProcess::ConvertRow(TDocumentWork& work, const TImageListRow& row,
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

  const std::vector<int> selected = SelectedFrames(frames_, frameCount);
  if (frameCount > 0) {
    if (const std::string past = ItemsPastTheEnd(frames_, frameCount); !past.empty()) {
      result.FramesPastTheEnd.push_back(row.Path);
      host_.ShowNotice(FramesPastTheEndText(row.Path, frameCount, past));
    }
  }
  const int lastFrame = selected.empty() ? -1 : selected.back();
  // With repeats skipped, what the file's last page shows is kept to compare the
  // frames after it with.
  TLastPicture lastPicture;
  // Frames not picked are drawn underneath the ones picked when frames are shown
  // as a viewer shows them; otherwise they are not even decoded. Every frame's
  // delay counts towards the start of the ones after it; the delays come from the
  // file's structure, and no frame is decoded for them. A file may hold many
  // frames, each a large page: a stop takes effect before the next frame (and,
  // through StopPoint, within a large page).
  auto next = selected.begin();
  std::int64_t elapsed = 0;
  bool stopped = false;
  for (int frame = 0; frame <= lastFrame; ++frame) {
    if (host_.StopRequested()) {
      stopped = true;
      break;
    }
    const std::optional<std::uint32_t> delay = images_.FrameDelay(frame);
    TPageFrame timing;
    timing.FrameIndex = frame;
    timing.FrameCount = frameCount;
    timing.DelayCentiseconds = static_cast<int>(delay.value_or(0) / 10);
    timing.DurationCentiseconds = ShownDelay(timing.DelayCentiseconds);
    if (delay) timing.StartCentiseconds = elapsed;
    elapsed += timing.DelayCentiseconds;
    const bool picked = next != selected.end() && *next == frame;
    if (picked) {
      ++next;
    } else if (!canvas) {
      continue;
    }
    if (picked) {
      TPageStatus status;
      status.Caption = row.Path;
      status.ItemNumber = itemNumber_;
      status.FrameIndex = frame;
      status.FrameCount = frameCount;
      status.Progress = PercentOf(itemsStarted_, checkedCount_);
      host_.ShowPageStatus(status);
    }
    if (!ConvertCurrentFrame(work, row.Path, timing, canvas ? &*canvas : nullptr, !picked, frame == lastFrame,
                             frames_.SkipRepeats ? &lastPicture : nullptr, result) &&
        host_.StopRequested()) {
      stopped = true;
      break;
    }
  }
  // The file's last page takes no more time from frames after it.
  FinishHeldPage(work);
  lastPicture.Forget();
  if (canvas) {
    // Pages of this canvas may still wait to be deflated, reading it; the next
    // file's canvas is not added to them beyond the deflate pool's budget.
    work.Document->WaitForImageRoom(canvas->ScreenBytes());
  }
  if (stopped) return {frameCount, static_cast<int>(selected.size())};
  // The damage says why the file ends where it does, in place of what the library
  // said when it gave up on the file.
  if (!damage.empty()) {
    result.DamagedFiles.push_back(row.Path);
    host_.ShowFrameError(damage);
    return {frameCount, static_cast<int>(selected.size())};
  }
  // The row's file is still the open image: keep what the library said about it
  // when something of it was lost, so a host can say why (once per file).
  if (frameCount <= 0 || result.FailedFrames > failedBefore) {
    std::string message = images_.DecoderMessage();
    if (!message.empty()) {
      result.DecoderMessages.push_back({row.Path, std::move(message)});
    }
  }
  return {frameCount, static_cast<int>(selected.size())};
}

bool TConversionProcess::ConvertCurrentFrame(TDocumentWork& work, const std::string& path, const TPageFrame& frame,
                                             imaging::TAnimationCanvas* canvas, bool drawOnly, bool lastPicked,
                                             TLastPicture* lastPicture, TConversionResult& result) {
  std::string error;
  std::string incomplete;  // a page made of a frame whose data ends early
  // Making the picture is guarded too: a frame the library could not decode, or one
  // too large to hold, is reported like an engine error instead of ending the job.
  // It fails before a page is added, so such a frame leaves no empty page behind.
  const std::function<void()> stopPoint = [this, writing = work.Writing] { StopPoint(*writing); };
  pdf::TPdfDocument& document = *work.Document;
  try {
    // The frame stays locked only inside this block.
    const imaging::TFrameLock lock(images_, frame.FrameIndex);
    if (canvas != nullptr) {
      // Pages made of the canvas before may still wait to be deflated: the rows this
      // frame changes are copied for them first, within the deflate pool's budget.
      document.WaitForImageRoom(canvas->PageBytes());
      canvas->DrawFrame(images_);
    }
    if (!drawOnly) {
      if (lastPicture != nullptr && lastPicture->Repeated(images_)) {
        LendTime(work, frame);
      } else {
        // What the last page showed is of no more use once this one is made.
        if (lastPicture != nullptr) lastPicture->Forget();
        if (canvas != nullptr) {
          const std::unique_ptr<pdf::TPictureRows> shown = canvas->Shown(stopPoint);
          error = AddPage(work, path, RowsImage(document, *shown), frame, result);
        } else if (std::uint64_t{images_.FrameWidth()} * images_.FrameHeight() > kRowByRowPixels) {
          imaging::TFrameRows rows(images_, stopPoint);
          error = AddPage(work, path, RowsImage(document, rows), frame, result);
        } else {
          // The frame's palette indices when they are to be kept: the engine need
          // not find its colours again.
          document.WaitForImageRoom(images_.FrameBitmapBytes(keepPalette_));
          TFramePicture picture{images_.CreateFrameBitmap(keepPalette_), nullptr};
          error = AddPage(work, path, BitmapImage(document, picture), frame, result);
        }
        // A page whose image failed is repeated by no frame, nor is the file's last:
        // a huge frame's copy would double what the file costs for nothing.
        if (lastPicture != nullptr && error.empty() && !lastPicked) lastPicture->Keep(canvas, images_);
      }
    }
    if (error.empty()) incomplete = images_.IncompleteFrameText();
  } catch (const EStopRequested&) {
    // Nothing will be written; the page made so far does not matter.
    return false;
  } catch (...) {
    error = FrameErrorText(std::current_exception(), frame.FrameIndex + 1, path);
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

void TConversionProcess::LendTime(TDocumentWork& work, const TPageFrame& frame) {
  if (!frames_.Slideshow) return;
  const std::optional<double> seconds = SlideshowSeconds(frame);
  if (!seconds) return;
  if (work.Composer) {
    work.Composer->ExtendLastPage(*seconds);
  } else if (work.HeldPage != nullptr) {
    work.HeldPage->SetDisplayDuration(work.HeldPage->DisplayDuration().value_or(0) + *seconds);
  }
}

void TConversionProcess::FinishHeldPage(TDocumentWork& work) {
  if (work.HeldPage == nullptr) return;
  work.HeldPage = nullptr;
  work.Document->FinishPage();
}

std::string TConversionProcess::AddPage(TDocumentWork& work, const std::string& path, const TFrameImage& image,
                                        const TPageFrame& frame, TConversionResult& result) {
  TPagePresentation presentation;
  if (frames_.Slideshow) {
    presentation.DisplaySeconds = SlideshowSeconds(frame);
    presentation.Transition = true;
  }
  // The page stays even when its image then fails; so does a cell of a layout.
  bool pageAdded = false;
  TCellPlacement placed;
  std::string error;
  std::exception_ptr stop;
  try {
    if (work.Composer) {
      // What the frame's caption says, should the layout have captions.
      TFrameCaption caption;
      caption.Path = path;
      caption.ItemNumber = itemNumber_;
      caption.FrameNumber = frame.FrameIndex + 1;
      caption.FrameCount = frame.FrameCount;
      if (frame.StartCentiseconds) caption.StartTime = static_cast<std::uint64_t>(*frame.StartCentiseconds) * 10;
      work.Composer->AddFrame(image.Size, image.Register, caption, presentation, placed);
    } else {
      // The page before is done with: no frame repeats it any more.
      FinishHeldPage(work);
      pdf::TPdfPage* const page =
          AddImagePage(*work.Document, static_cast<std::int32_t>(image.Size.Width),
                       static_cast<std::int32_t>(image.Size.Height), image.Register, presentation,
                       frames_.SkipRepeats && frames_.Slideshow, pageAdded);
      work.HeldPage = page;
    }
  } catch (const EStopRequested&) {
    stop = std::current_exception();
  } catch (...) {
    error = FrameErrorText(std::current_exception(), frame.FrameIndex + 1, path);
  }
  // Where the page came from, and for a layout where it draws the frame, for the
  // check after writing.
  const TFrameSource source{path, frame.FrameIndex, error.empty() && !stop, itemNumber_, placed.Box};
  if (work.Composer) {
    if (placed.PageAdded) {
      ++result.PageCount;
      work.Pages.push_back(TPageSource{{}, true, placed.PageWidth, placed.PageHeight});
    }
    if (placed.CellTaken) work.Pages.back().Frames.push_back(source);
    if (std::optional<std::string> notice = work.Composer->TakeOverflowNotice()) host_.ShowNotice(*notice);
  } else if (pageAdded) {
    ++result.PageCount;
    work.Pages.push_back(TPageSource{{source}, false, 0, 0});
  }
  if (stop) std::rethrow_exception(stop);
  return error;
}

void TConversionProcess::FinishLayout(TDocumentWork& work, TConversionResult& result) {
  if (!work.Composer) return;
  work.Composer->Finish();
  result.CaptionsLeftOut += work.Composer->CaptionsLeftOut();
}

TConversionProcess::TFrameImage TConversionProcess::BitmapImage(pdf::TPdfDocument& document,
                                                                TFramePicture& picture) const {
  if (!picture.Pixels) throw pdf::EPdfInvalidValue("TPdfImage");
  const TPixelSize size{static_cast<std::uint32_t>(picture.Pixels->Width()),
                        static_cast<std::uint32_t>(picture.Pixels->Height())};
  return TFrameImage{size, [&document, &picture, indexed = keepPalette_] {
                       return document.ImageForBitmap(std::move(picture.Pixels), std::move(picture.Mask), indexed);
                     }};
}

TConversionProcess::TFrameImage TConversionProcess::RowsImage(pdf::TPdfDocument& document,
                                                              pdf::TPictureRows& rows) const {
  const TPixelSize size{static_cast<std::uint32_t>(rows.Width()), static_cast<std::uint32_t>(rows.Height())};
  return TFrameImage{size, [&document, &rows, indexed = keepPalette_] { return document.ImageForRows(rows, indexed); }};
}

void TConversionProcess::StopPoint(const std::atomic<bool>& writing) const {
  // The stop request first: a stop seen here before the document is written is
  // seen by the caller too, which then writes nothing.
  if (host_.StopRequested() && !writing.load()) throw EStopRequested();
}

void TConversionProcess::WriteDocument(TDocumentWork& work, const std::string& path, const TConversionInputs& inputs,
                                       TDocumentOutcome& outcome, TConversionResult& result) {
  host_.ShowWritingStatus();
  outcome.PageCount = static_cast<int>(work.Pages.size());
  // A document without pages is no valid PDF; it is reported as a failed save
  // without touching the output path, so an existing file there stays as it was.
  if (work.Pages.empty()) {
    host_.ShowSaveError(TSaveFailure{path, 0, kNoPageConvertedText, 0});
    return;
  }
  try {
    work.Document->SaveToFile(path, host_.SaveMonitor());
    result.Written = outcome.Written = true;
  } catch (const pdf::ESaveError& e) {
    if (e.Error().Step == pdf::TSaveStep::Cancel) {
      result.Stopped = outcome.Cancelled = true;
      return;
    }
    host_.ShowSaveError(TSaveFailure{path, outcome.PageCount, e.Error().Message(), e.Error().Errno});
    return;
  }
  host_.ShowDocumentWritten(path, outcome.PageCount);
  if (inputs.Verify) {
    host_.ShowVerifyingStatus(path);
    outcome.Verified = VerifyWrittenFile(path, work.Pages, library_, asShown_);
    host_.ShowVerifyResult(path, *outcome.Verified);
  }
}

}  // namespace tarnwell::jobs
