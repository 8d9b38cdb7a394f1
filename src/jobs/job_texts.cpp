#include "jobs/job_texts.h"

#include <cfenv>
#include <cmath>
#include <new>

#include "imaging/errors.h"
#include "pdf/errors.h"
#include "tarnwell/build_info.h"

namespace tarnwell::jobs {

namespace {

// Rounds to the nearest integer with ties to even, whatever rounding mode the
// process was left in.
long long RoundHalfToEven(double value) {
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value);
  std::fesetround(saved);
  return static_cast<long long>(rounded);
}

}  // namespace

int PercentOf(int done, int total) {
  if (total <= 0) {
    return 0;
  }
  return static_cast<int>(RoundHalfToEven(static_cast<double>(done) / total * 100.0));
}

std::string FileSizeText(std::int64_t bytes) {
  constexpr std::int64_t kKiB = 1024;
  constexpr std::int64_t kMiB = 1024 * 1024;
  if (bytes < kKiB) {
    return std::to_string(bytes);
  }
  if (bytes < kMiB) {
    return std::to_string(RoundHalfToEven(static_cast<double>(bytes) / kKiB)) + " KB";
  }
  return std::to_string(RoundHalfToEven(static_cast<double>(bytes) / kMiB)) + " MB";
}

std::string FrameErrorText(const std::exception_ptr& error, int frameNumber,
                           const std::string& path) {
  const std::string frame = "frame " + std::to_string(frameNumber) + " of " + path;
  try {
    std::rethrow_exception(error);
  } catch (const imaging::EImageError& e) {
    return e.what();
  } catch (const std::bad_alloc&) {
    return "Not enough memory for " + frame;
  } catch (const pdf::EStreamError&) {
    // While a frame is converted the engine writes to memory streams only, and they
    // fail only when they cannot grow.
    return "Not enough memory for " + frame;
  } catch (const std::exception& e) {
    return "Cannot convert " + frame + " (" + e.what() + ")";
  } catch (...) {
    return "Cannot convert " + frame;
  }
}

std::string MakerWebAddress() {
  return std::string("http://") + tarnwell::MakerWebHost;
}

std::string ProducerText() {
  return "Velmora PDF Engine - " + MakerWebAddress();
}

std::string CreatorText() {
  return tarnwell::kProductName;
}

}  // namespace tarnwell::jobs
