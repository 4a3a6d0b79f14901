#include "hobrin/time_conversion.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/ascii_case.h"
#include "common/escaped_text.h"
#include "platform/clock.h"
#include "platform/runtime_error.h"

namespace hobrin {
namespace {

struct Zone {
  std::string_view text;
  std::int8_t hours;
};

// Kept as it has always been, daylight entries included: a changed value
// would move every stored call time of an installation that relies on it.
constexpr std::array<Zone, 16> kZones = {{
    {"EST05", -5}, {"EST05EDT", -6}, {"CST06", -6}, {"CST06CDT", -7}, {"MST07", -7}, {"MST07MDT", -8},
    {"PST08", -8}, {"PST08PDT", -9}, {"YST09", -9}, {"AST10", -10}, {"BST11", -11}, {"CET-1", 1},
    {"CET-01", 1}, {"EST-10", 10}, {"WST-8", 8}, {"WST-08", 8},
}};

// Values that mean UTC already, so counting them as 0 is what they ask for.
constexpr std::array<std::string_view, 7> kUtcNames = {"", "UTC", "UTC0", "GMT", "GMT0", "ETC/UTC", "ETC/GMT"};

// A zone written as the host knows it (Europe/Berlin, CET-1CEST) silently
// gives UTC here; say so once a run, so the stored call times are not a
// puzzle later.
void HintUnknownZone(const std::string& value, const std::string& upper) {
  static bool hinted = false;
  if (hinted) return;
  hinted = true;
  const std::string_view name = !upper.empty() && upper.front() == ':' ? std::string_view(upper).substr(1) : upper;
  for (const std::string_view utc : kUtcNames)
    if (name == utc) return;
  const std::string& program = platform::ProgramName();
  std::fprintf(stderr,
               "%s: TZ \"%s\" is not one of the zones this program knows; UTC is used (see the TZ table in man "
               "%s)\n",
               program.c_str(), common::EscapeControlBytes(value).c_str(), program.c_str());
}

constexpr std::array<std::uint32_t, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

}  // namespace

std::int8_t TimeZoneHours() {
  const char* value = std::getenv("TZ");
  const std::string text = common::AsciiUpper(value ? value : "");
  for (const Zone& z : kZones)
    if (text == z.text) return z.hours;
  if (value) HintUnknownZone(value, text);
  return 0;
}

bool IsLeapYear(std::uint16_t year) { return year % 4 == 0; }

std::int32_t SecondsSince1970(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                              std::uint16_t minute, std::uint16_t second) {
  // Unsigned 32-bit sums: the stored count wraps modulo 2^32.
  std::uint32_t total = second;
  total += std::uint32_t{minute} * 60u;
  total += std::uint32_t{hour} * 3600u;
  total -= static_cast<std::uint32_t>(static_cast<std::int32_t>(TimeZoneHours()) * 3600);
  if (day > 1) total += (std::uint32_t{day} - 1u) * 86400u;
  // A month past December counts the whole year before it, no more.
  for (std::uint32_t m = 1; m < month && m <= 12; ++m) {
    const std::uint32_t days = (m == 2 && IsLeapYear(year)) ? 29u : kMonthLengths[m - 1];
    total += days * 86400u;
  }
  for (std::uint32_t y = 1970; y < year; ++y)
    total += IsLeapYear(static_cast<std::uint16_t>(y)) ? 31622400u : 31536000u;
  return static_cast<std::int32_t>(total);
}

std::int32_t CurrentSecondsSince1970() {
  // One reading: the time of day and the date of the same moment.
  const auto [d, t] = platform::GetDateTime();
  return SecondsSince1970(static_cast<std::uint16_t>(d.year), static_cast<std::uint16_t>(d.month),
                          static_cast<std::uint16_t>(d.day), static_cast<std::uint16_t>(t.hour),
                          static_cast<std::uint16_t>(t.minute), static_cast<std::uint16_t>(t.second));
}

}  // namespace hobrin
