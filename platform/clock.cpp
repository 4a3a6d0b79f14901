#include "platform/clock.h"

#include <sys/time.h>
#include <time.h>

namespace platform {

DosDateTime DateTimeOf(long long seconds_since_1970, unsigned hundredths) {
  struct tm t;
  const time_t secs = static_cast<time_t>(seconds_since_1970);
  ::tzset();  // TZ as it is now, also when it changed since the last reading
  ::localtime_r(&secs, &t);
  return {{static_cast<unsigned>(t.tm_year + 1900), static_cast<unsigned>(t.tm_mon + 1),
           static_cast<unsigned>(t.tm_mday), static_cast<unsigned>(t.tm_wday)},
          {static_cast<unsigned>(t.tm_hour), static_cast<unsigned>(t.tm_min), static_cast<unsigned>(t.tm_sec),
           hundredths},
          seconds_since_1970};
}

DosDateTime GetDateTime() {
  struct timeval tv;
  ::gettimeofday(&tv, nullptr);
  return DateTimeOf(static_cast<long long>(tv.tv_sec), static_cast<unsigned>(tv.tv_usec / 10000));
}

DosDate GetDate() { return GetDateTime().date; }

}  // namespace platform
