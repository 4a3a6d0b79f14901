// The local date and time, as the operating system gives them (so TZ and
// tools that fake the clock steer it).
#pragma once

namespace platform {

struct DosDate {
  unsigned year;   // four digits
  unsigned month;  // 1..12
  unsigned day;    // 1..31
  unsigned day_of_week;  // 0 = Sunday
};

struct DosTime {
  unsigned hour, minute, second, hundredths;
};

// A date and a time of day that belong to the same moment.
struct DosDateTime {
  DosDate date;
  DosTime time;
};

DosDate GetDate();
DosTime GetTime();
// Both from one reading of the clock: a moment read as 23:59:59.9 is not
// given the next day's date by a second reading just after midnight.
DosDateTime GetDateTime();

}  // namespace platform
