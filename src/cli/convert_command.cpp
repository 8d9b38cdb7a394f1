/*
 * Runs tarnwell-convert once its options are parsed. RunConversion refuses bad inputs and output
 * paths with kExitUsage before anything is read. It then builds a TConsoleHost over a progress
 * view and the termination signals and runs a TConversionProcess through it. After the job, it
 * reports unreadable inputs and decoder messages, then the kept save error, then the outcome, and
 * maps the result to an exit status. Runs with --each are summed up in EachExitStatus, which takes
 * the worst status of the documents.
 */
#include "convert_command.h"

#include <cstdio>
#include <string>

#include "console_host.h"
#include "imaging/image_library.h"
#include "interrupt.h"
#include "jobs/archive_refusal.h"
#include "jobs/captions.h"
#include "jobs/conversion_process.h"
#include "jobs/each_output.h"
#include "jobs/image_gathering.h"
#include "jobs/job_texts.h"
#include "platform/files.h"
#include "platform/termination_signals.h"
#include "platform/terminal.h"
#include "progress_view.h"

namespace tarnwell::cli {

namespace {

void Warn(const std::string& text) {
  std::fprintf(stderr, "tarnwell-convert: %s\n", text.c_str());
}

// Quiet wins over a terminal. A terminal gets a bar as wide as its columns, or 80 when they are
// unknown. Anything else gets plain lines.
TProgressView MakeView(const TOptions& options) {
  if (options.Quiet) {
    return TProgressView(stderr, TProgressMode::Silent, 80);
  }
  if (platform::StandardErrorIsTerminal()) {
    return TProgressView(stderr, TProgressMode::Bar, platform::StandardErrorColumns().value_or(80));
  }
  return TProgressView(stderr, TProgressMode::Lines, 80);
}

bool Exists(const std::string& path) { return platform::KindOf(path) != platform::TFileKind::Missing; }

bool IsFolder(const std::string& path) { return platform::KindOf(path) == platform::TFileKind::Folder; }

// "1 frame failed, 2 files damaged": the kinds of problem the run met, with their
// counts.
std::string ProblemCounts(const jobs::TConversionResult& result) {
  struct TCount {
    std::size_t Count;
    const char* One;
    const char* Many;
  };
  const TCount counts[] = {
      {static_cast<std::size_t>(result.FailedFrames), "frame failed", "frames failed"},
      {static_cast<std::size_t>(result.IncompleteFrames), "frame incomplete", "frames incomplete"},
      {result.UnreadableFiles.size(), "file not read", "files not read"},
      {result.DamagedFiles.size(), "file damaged", "files damaged"},
      {static_cast<std::size_t>(result.CaptionsLeftOut), "caption left out", "captions left out"},
  };
  std::string text;
  for (const TCount& count : counts) {
    // Kinds with no count are left out, so a flawless result gives an empty text.
    if (count.Count == 0) {
      continue;
    }
    // The singular form is used only for a count of exactly 1, and a comma goes before every part
    // but the first.
    text += (text.empty() ? "" : ", ") + std::to_string(count.Count) + " " +
            (count.Count == 1 ? count.One : count.Many);
  }
  return text;
}

jobs::TConversionInputs MakeInputs(const TOptions& options, const jobs::TDatePolicy& dates,
                                   const std::vector<std::string>& files) {
  jobs::TConversionInputs inputs;
  for (const std::string& file : files) {
    inputs.Rows.push_back(jobs::TImageListRow{file, true});
  }
  inputs.Title = options.Title;
  inputs.Author = options.Author;
  inputs.Subject = options.Subject;
  inputs.Keywords = options.Keywords;
  inputs.Thumbnails = options.Thumbnails;
  inputs.AsShown = options.AsShown;
  inputs.KeepPalette = options.Palette;
  inputs.PdfA = options.PdfA;
  inputs.Layout = options.Layout;
  inputs.OpenAfter = options.Open;
  inputs.OutputPath = options.Output;
  inputs.EachFolder = options.Each;
  inputs.Frames = options.Frames;
  inputs.Dates = dates;
  inputs.Verify = options.Verify;
  return inputs;
}

// Checks the folder of --each and the paths its documents will take; the reason it
// cannot be used, or empty.
std::string EachFolderProblem(const TOptions& options, const std::vector<std::string>& files) {
  // A missing path and an existing non-folder get different messages.
  if (!IsFolder(options.Each)) {
    return Exists(options.Each) ? options.Each + ": not a folder (--each needs one)"
                                : options.Each + ": no such folder (--each needs an existing one)";
  }
  // Every planned document path is checked before any conversion starts, and the first problem
  // found is returned.
  for (const std::string& path : jobs::EachDocumentPaths(files, options.Each)) {
    if (IsFolder(path)) return path + ": is a folder";
    if (Exists(path) && !options.Force) return path + " exists; use --force to replace it";
  }
  return {};
}

// The exit status of one document of a run with --each.
int DocumentExitStatus(const jobs::TDocumentOutcome& document) {
  // A document with nothing selected counts as written (0). A failed verify is checked before
  // flawlessness, so it outranks an incomplete document.
  if (document.NothingSelected) return kExitWritten;
  if (!document.Written) return kExitSaveFailed;
  if (document.Verified && !document.Verified->Passed) return kExitVerifyFailed;
  return document.Flawless ? kExitWritten : kExitIncomplete;
}

// Ranks the statuses for WorseExitStatus: verify failed 3, save failed 2, incomplete 1, and
// anything else 0.
int Severity(int status) {
  switch (status) {
    case kExitIncomplete: return 1;
    case kExitSaveFailed: return 2;
    case kExitVerifyFailed: return 3;
    default: return 0;
  }
}

// The end of a run with --each: what was written, and the worst status of the
// files, or that of the stop.
int EachExitStatus(const TOptions& options, const jobs::TConversionResult& result, TProgressView& view,
                   const platform::TTerminationSignals& signals) {
  int written = 0;
  int pages = 0;
  int status = kExitWritten;
  // Pages are counted only from written documents. For example, an incomplete document followed by
  // a failed save folds to kExitSaveFailed.
  for (const jobs::TDocumentOutcome& document : result.Documents) {
    written += document.Written ? 1 : 0;
    pages += document.Written ? document.PageCount : 0;
    status = WorseExitStatus(status, DocumentExitStatus(document));
  }
  // A stop overrides the documents' statuses: the exit status is 128 + the signal's number.
  if (result.Stopped) {
    view.ShowInfo("Stopped: " + std::to_string(written) + (written == 1 ? " file was" : " files were") +
                  " written in " + options.Each + "; the one under way was not.");
    return platform::ExitStatusForSignal(signals.Received());
  }
  // Checked after Stopped, so the status of a stop takes precedence.
  if (result.NothingSelected) {
    return kExitUsage;
  }
  view.ShowInfo("Wrote " + std::to_string(written) + (written == 1 ? " file" : " files") + " in " + options.Each +
                " (" + std::to_string(pages) + (pages == 1 ? " page)" : " pages)"));
  // The per-document status already reflects these problems; this line only names them.
  if (!result.Flawless()) {
    view.ShowError("tarnwell-convert: written with problems: " + ProblemCounts(result));
  }
  return status;
}

}  // namespace

// On equal severity the first status stays. For example, (kExitIncomplete, kExitVerifyFailed)
// gives 4, and (kExitWritten, an unranked status) gives kExitWritten.
int WorseExitStatus(int a, int b) { return Severity(b) > Severity(a) ? b : a; }

int RunConversion(const TOptions& options, const jobs::TDatePolicy& dates) {
  // What PDF/A cannot hold is refused before anything is read.
  if (const std::string refusal = jobs::ArchiveRefusal(MakeInputs(options, dates, {})); !refusal.empty()) {
    Warn("--pdfa: " + refusal);
    return kExitUsage;
  }
  const bool each = !options.Each.empty();
  // Without --each the output is one file's path, so a folder there is refused.
  if (!each && IsFolder(options.Output)) {
    Warn(options.Output + ": is a folder");
    return kExitUsage;
  }
  // The first missing input ends the run, and any later ones are not reported.
  for (const std::string& input : options.Inputs) {
    if (!Exists(input)) {
      Warn(input + ": no such file or folder");
      return kExitUsage;
    }
  }
  // Skipped files and empty folders are only warnings; the run goes on as long as at least one GIF
  // was found.
  const jobs::TGatheredPaths gathered = jobs::GatherImagePaths(options.Inputs);
  for (const std::string& skipped : gathered.Skipped) {
    Warn("skipping " + skipped + ": not a GIF file (no .gif extension)");
  }
  for (const std::string& folder : gathered.EmptyFolders) {
    Warn("no GIF images in folder " + folder);
  }
  if (gathered.Files.empty()) {
    Warn(jobs::kNoGifFoundText);
    return kExitUsage;
  }
  // Fonts are checked before the output path, so a captions run without a font fails even when the
  // path is fine.
  if (options.Layout.Captions && !jobs::TCaptionFonts().Usable()) {
    Warn("--captions: no font to draw captions with was found; DejaVu Sans (Debian package "
         "fonts-dejavu-core) is needed");
    return kExitUsage;
  }
  if (each) {
    if (const std::string problem = EachFolderProblem(options, gathered.Files); !problem.empty()) {
      Warn(problem);
      return kExitUsage;
    }
  } else if (Exists(options.Output) && !options.Force) {
    Warn(options.Output + " exists; use --force to replace it");
    return kExitUsage;
  }

  // The view, the signals and the host are created only after every check has passed, just before
  // the job runs.
  TProgressView view = MakeView(options);
  platform::TTerminationSignals signals;
  TConsoleHost host(MakeInputs(options, dates, gathered.Files), view, signals);
  const imaging::TImageLibrary library;
  jobs::TConversionProcess job(library, host);
  const jobs::TConversionResult result = job.Execute();

  // Through the view, so a progress bar still on screen is ended first; the inputs
  // are named before the lines that sum the run up.
  for (const std::string& file : result.UnreadableFiles) {
    view.ShowError("tarnwell-convert: " + file + ": not a readable GIF image; no page added");
  }
  for (const jobs::TFileMessage& said : result.DecoderMessages) {
    view.ShowError("tarnwell-convert: " + said.Path + ": the image library reported: " + said.Message);
  }
  // Comes after the input lines, which is why ShowSaveError kept it instead of showing it at once.
  host.ShowKeptSaveError();
  if (each) {
    return EachExitStatus(options, result, view, signals);
  }
  // Checked before NothingSelected and Written, so a stopped run ends with the signal's status.
  if (result.Stopped) {
    view.ShowStopped();
    return platform::ExitStatusForSignal(signals.Received());
  }
  if (result.NothingSelected) {
    return kExitUsage;
  }
  if (!result.Written) {
    return kExitSaveFailed;
  }
  // The written line comes first, then the verify results kept by the host.
  view.ShowDone(options.Output, result.PageCount);
  host.ShowKeptVerifyResults();
  int status = kExitWritten;
  if (!result.Flawless()) {
    view.ShowError("tarnwell-convert: written with problems: " + ProblemCounts(result));
    status = kExitIncomplete;
  }
  // A verify failure outranks incompleteness: with both, 4 is returned.
  return result.VerifyFailures() > 0 ? kExitVerifyFailed : status;
}

}  // namespace tarnwell::cli
