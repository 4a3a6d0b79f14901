// The local date and time, as the operating system gives them (so TZ and
// tools that fake the clock steer it).
#pragma once

namespace platform {

struct DosDate {
  unsigned year;         // four digits
  unsigned month;        // 1..12
  unsigned day;          // 1..31
  unsigned day_of_week;  // 0 = Sunday
};

struct DosTime {
  unsigned hour, minute, second, hundredths;
};

// A date and a time of day that belong to the same moment.
struct DosDateTime {
  DosDate date;
  DosTime time;
  long long seconds_since_1970;  // the same moment, as the host counts it (UTC)
};

DosDate GetDate();
// The date and time of day a moment of the host's count shows in the zone TZ
// names now; what GetDateTime gives for the clock's reading.
DosDateTime DateTimeOf(long long seconds_since_1970, unsigned hundredths);
// The date and the time of day from one reading of the clock: read one after
// the other, 23:59:59.9 could be given the next day's date. There is no
// reading of the time of day alone, so none is paired with a later date.
DosDateTime GetDateTime();

}  // namespace platform
