#include "platform/clock.h"

#include <sys/time.h>
#include <time.h>

namespace platform {

DosDateTime GetDateTime() {
  struct timeval tv;
  ::gettimeofday(&tv, nullptr);
  struct tm t;
  const time_t secs = tv.tv_sec;
  ::tzset();  // TZ as it is now, also when it changed since the last reading
  ::localtime_r(&secs, &t);
  return {{static_cast<unsigned>(t.tm_year + 1900), static_cast<unsigned>(t.tm_mon + 1),
           static_cast<unsigned>(t.tm_mday), static_cast<unsigned>(t.tm_wday)},
          {static_cast<unsigned>(t.tm_hour), static_cast<unsigned>(t.tm_min), static_cast<unsigned>(t.tm_sec),
           static_cast<unsigned>(tv.tv_usec / 10000)},
          static_cast<long long>(secs)};
}

DosDate GetDate() { return GetDateTime().date; }

}  // namespace platform
