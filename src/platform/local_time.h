// The local time zone: the wall-clock time now, and how far a wall-clock time is
// ahead of UTC, as the system's zone rules (TZ, /etc/localtime) say.
#pragma once

#include <cstdint>

namespace tarnwell::platform {

// A wall-clock date and time in the local zone, with its offset from UTC in
// minutes (east positive).
struct TLocalTime {
  int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
  int UtcOffsetMinutes = 0;
};

// The local date and time now.
TLocalTime CurrentLocalTime();

// The offset from UTC, in minutes (east positive), that the local zone has at the
// wall-clock time given (month 1-12, day 1-31), summer time included where its
// rules have it; 0 for a time the zone rules cannot place.
int LocalUtcOffsetMinutesAt(int year, int month, int day, int hour, int minute, int second);

}  // namespace tarnwell::platform
