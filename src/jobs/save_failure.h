// Explaining, after the fact, why a document could not be saved.
#pragma once

#include <string>

#include "jobs/conversion_host.h"

namespace tarnwell::jobs {

// A one-line reason for a failed save, found by looking at the output path as it is
// now: no page converted, a missing folder, a folder that cannot be written to, a
// folder in the file's place, a read-only file, or, failing all these, a generic
// "the file could not be written". The save itself reports only success or failure,
// so the reason is a diagnosis, not a record of what the writer met.
std::string DescribeSaveFailure(const TSaveFailure& failure);

}  // namespace tarnwell::jobs
