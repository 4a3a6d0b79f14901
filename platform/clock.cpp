#include "platform/clock.h"

#include <sys/time.h>
#include <time.h>

namespace platform {
namespace {
struct tm Now(long* usec) {
  struct timeval tv;
  ::gettimeofday(&tv, nullptr);
  if (usec) *usec = tv.tv_usec;
  struct tm t;
  const time_t secs = tv.tv_sec;
  ::localtime_r(&secs, &t);
  return t;
}
}  // namespace

DosDate GetDate() {
  const struct tm t = Now(nullptr);
  return {static_cast<unsigned>(t.tm_year + 1900), static_cast<unsigned>(t.tm_mon + 1),
          static_cast<unsigned>(t.tm_mday), static_cast<unsigned>(t.tm_wday)};
}

DosTime GetTime() {
  long usec = 0;
  const struct tm t = Now(&usec);
  return {static_cast<unsigned>(t.tm_hour), static_cast<unsigned>(t.tm_min), static_cast<unsigned>(t.tm_sec),
          static_cast<unsigned>(usec / 10000)};
}

}  // namespace platform
