#include "hobrin/time_conversion.h"

#include <time.h>

#include <array>
#include <ctime>

#include "hobrin/time_zone.h"
#include "platform/clock.h"

namespace hobrin {
namespace {

constexpr std::array<std::uint32_t, 12> MonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

bool IsLeapYear(std::uint16_t year) { return year % 4 == 0; }

std::int32_t UtcOffsetSeconds(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                              std::uint16_t minute, std::uint16_t second) {
  HintUnreadableZone();
  ::tzset();
  std::tm tm{};
  tm.tm_year = int{year} - 1900;
  tm.tm_mon = month > 0 ? int{month} - 1 : 0;
  tm.tm_mday = day > 0 ? int{day} : 1;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;  // the zone's rules decide
  // A date the C library cannot place leaves the offset at 0 (UTC).
  (void)::mktime(&tm);
  return static_cast<std::int32_t>(tm.tm_gmtoff);
}

std::int32_t SecondsSince1970(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                              std::uint16_t minute, std::uint16_t second) {
  // Unsigned 32-bit sums: the stored count wraps modulo 2^32.
  std::uint32_t total = second;
  total += std::uint32_t{minute} * 60u;
  total += std::uint32_t{hour} * 3600u;
  total -= static_cast<std::uint32_t>(UtcOffsetSeconds(year, month, day, hour, minute, second));
  if (day > 1) total += (std::uint32_t{day} - 1u) * 86400u;
  // A month past December counts the whole year before it, no more.
  for (std::uint32_t m = 1; m < month && m <= 12; ++m) {
    const std::uint32_t days = (m == 2 && IsLeapYear(year)) ? 29u : MonthLengths[m - 1];
    total += days * 86400u;
  }
  for (std::uint32_t y = 1970; y < year; ++y)
    total += IsLeapYear(static_cast<std::uint16_t>(y)) ? 31622400u : 31536000u;
  return static_cast<std::int32_t>(total);
}

std::int32_t StoredSeconds(std::int64_t seconds_since_1970) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds_since_1970)));
}

std::int32_t CurrentSecondsSince1970() {
  HintUnreadableZone();
  return StoredSeconds(platform::GetDateTime().seconds_since_1970);
}

}  // namespace hobrin
