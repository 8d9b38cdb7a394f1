// Which conversions cannot be written as PDF/A documents, and why.
//
// A conversion asked for as PDF/A (TConversionInputs::PdfA) is refused before any
// frame is converted when the document could not conform: the file is never
// written non-conformant.
#pragma once

#include <string>

#include "jobs/conversion_host.h"

namespace tarnwell::jobs {

// Why `inputs` cannot make a PDF/A document, or empty when they can (always empty
// without PdfA). Today that is an information text PDF/A cannot hold, named by
// its field: "the Title text holds the control character U+0007, which XMP
// metadata cannot hold". The texts are read in the process's ANSI code
// page, as the document reads them.
std::string ArchiveRefusal(const TConversionInputs& inputs);

}  // namespace tarnwell::jobs
