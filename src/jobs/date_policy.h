// The dates a conversion writes into its documents: the clock's, one fixed moment
// (SOURCE_DATE_EPOCH, for files that can be rebuilt byte for byte), or none.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwell::pdf {
class TPdfDocument;
}

namespace tarnwell::jobs {

struct TDatePolicy {
  // Seconds since 1970-01-01 00:00:00 UTC: the creation and modification dates are
  // that moment, written in UTC (in the same form as ever, without a time zone),
  // whenever the job runs. None: the local time when the document is made and
  // when it is saved.
  std::optional<std::int64_t> FixedEpoch;
  // No creation or modification date at all; wins over FixedEpoch.
  bool Omit = false;

  // Whether the dates no longer depend on when the job runs, so that the same
  // inputs and choices give the same bytes.
  bool Reproducible() const { return Omit || FixedEpoch.has_value(); }
};

// Why `text`, a value of SOURCE_DATE_EPOCH, cannot fix the dates; empty when it
// can. It must be a whole number of seconds (decimal digits only, no sign, no
// spaces) from 0 up to 253402300799 (the last second of the year 9999, the last a
// PDF date can hold): "\"1.5\" is not a whole number of seconds", "\"-1\" ...",
// "\"\" ...", "\"999999999999\" is past the year 9999".
std::string SourceDateEpochProblem(std::string_view text);
// `text` as seconds. Throws std::invalid_argument with SourceDateEpochProblem's text
// for one that cannot be used.
std::int64_t ParseSourceDateEpoch(std::string_view text);

// Dates `document` as `policy` says (pdf::TPdfDocument::SetDates); with the clock,
// stores the current local time as the creation date of its information, as every
// conversion always has. Call after SetInformation.
void ApplyDates(pdf::TPdfDocument& document, const TDatePolicy& policy);

}  // namespace tarnwell::jobs
