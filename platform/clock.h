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

DosDate GetDate();
DosTime GetTime();

}  // namespace platform
