/*
 * Builds a frame's status line, with a one-based page count only for files that have several
 * frames.
 */
#include "jobs/conversion_host.h"

namespace tarnwell::jobs {

std::string TPageStatus::Text() const {
  if (FrameCount <= 1) {
    return Caption;
  }
  return Caption + " - Page " + std::to_string(FrameIndex + 1) + " of " +
         std::to_string(FrameCount);
}

}  // namespace tarnwell::jobs
