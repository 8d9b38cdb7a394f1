/*
 * Checks the four information texts in the order Title, Author, Subject, Keywords. Each is
 * converted from the ANSI code page to UTF-8 and then checked against the PDF/A rules.
 */
#include "jobs/archive_refusal.h"

#include "pdf/pdfa.h"
#include "platform/codepage.h"

namespace tarnwell::jobs {

std::string ArchiveRefusal(const TConversionInputs& inputs) {
  if (!inputs.PdfA) return {};
  const std::pair<const char*, const std::string*> texts[] = {
      {"Title", &inputs.Title}, {"Author", &inputs.Author}, {"Subject", &inputs.Subject}, {"Keywords", &inputs.Keywords}};
  for (const auto& [field, text] : texts) {
    const std::string refusal =
        pdf::PdfATextRefusal(platform::ToUtf8(*text, platform::AnsiCodePage()));
    // Only the first refused field is reported, and the fields after it are not checked.
    if (!refusal.empty()) return std::string("the ") + field + " text " + refusal;
  }
  return {};
}

}  // namespace tarnwell::jobs
