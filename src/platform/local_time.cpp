/*
 * Turns the C library's local time into TLocalTime fields. tm_year counts from 1900 and tm_mon
 * from 0, so tm_year 124 and tm_mon 2 mean March 2024. tm_gmtoff is in seconds, so 3600 becomes 60
 * minutes.
 */
#include "platform/local_time.h"

#include <ctime>

namespace tarnwell::platform {

TLocalTime CurrentLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec,
          static_cast<int>(local.tm_gmtoff / 60)};
}

int LocalUtcOffsetMinutesAt(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  fields.tm_isdst = -1;  // whatever the zone's rules say for that date
  // mktime also normalizes out-of-range fields, such as day 32, before the offset is read.
  const std::time_t instant = std::mktime(&fields);
  std::tm local{};
  if (instant == static_cast<std::time_t>(-1) || localtime_r(&instant, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace tarnwell::platform
