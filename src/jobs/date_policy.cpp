/*
 * Checks and reads SOURCE_DATE_EPOCH text, then stamps a document's dates from a TDatePolicy.
 * ParseSourceDateEpoch runs SourceDateEpochProblem first, so it converts only text that check
 * accepted. ApplyDates picks one of three date modes.
 */
#include "jobs/date_policy.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "pdf/document.h"

namespace tarnwell::jobs {

std::string SourceDateEpochProblem(std::string_view text) {
  std::string quoted(1, '"');
  quoted.append(text).push_back('"');
  const bool digits =
      !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) return quoted + " is not a whole number of seconds";
  std::int64_t seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // A run of digits too long for int64_t makes from_chars fail with result_out_of_range. It is
  // reported the same way as a value past kLatestUnixTime.
  if (error != std::errc() || end != text.data() + text.size() || seconds > pdf::TDateTime::kLatestUnixTime) {
    return quoted + " is past the year 9999";
  }
  return {};
}

std::int64_t ParseSourceDateEpoch(std::string_view text) {
  const std::string problem = SourceDateEpochProblem(text);
  if (!problem.empty()) throw std::invalid_argument(problem);
  std::int64_t seconds = 0;
  std::from_chars(text.data(), text.data() + text.size(), seconds);
  return seconds;
}

void ApplyDates(pdf::TPdfDocument& document, const TDatePolicy& policy) {
  // Omit is tested first, so it wins even when FixedEpoch is set.
  if (policy.Omit) {
    document.SetDates({pdf::TDateMode::Omitted, {}});
  } else if (policy.FixedEpoch) {
    document.SetDates({pdf::TDateMode::Fixed, pdf::TDateTime::FromUnixTime(*policy.FixedEpoch)});
  } else {
    document.Information()->SetCreationDate(pdf::TDateTime::Now());
  }
}

}  // namespace tarnwell::jobs
