#include "quorvane/core/new_file_rule.h"

#include <string_view>

#include "common/numbers.h"

namespace quorvane {
namespace {

constexpr std::array<std::int32_t, 12> MonthDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The days of the months before each month, from MonthDays.
constexpr std::array<std::int32_t, 12> kDaysBefore = [] {
  std::array<std::int32_t, 12> before{};
  for (std::size_t m = 1; m < 12; ++m) before[m] = before[m - 1] + MonthDays[m - 1];
  return before;
}();

// A pair that is not two digits, read as a number: rare, kept out of line.
[[gnu::noinline]] std::int32_t UnusualPair(const std::array<std::uint8_t, 8>& date, std::size_t at) {
  const std::string_view text(reinterpret_cast<const char*>(date.data()) + at, 2);
  return common::ParseInt32(text).value_or(0);
}

inline std::int32_t Pair(const std::array<std::uint8_t, 8>& date, std::size_t at) {
  const unsigned tens = date[at] - unsigned{'0'}, ones = date[at + 1] - unsigned{'0'};
  if (tens < 10 && ones < 10) return static_cast<std::int32_t>(tens * 10 + ones);  // the usual form
  return UnusualPair(date, at);
}

bool LeapYear(std::int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

std::int32_t DayNumber(std::int32_t year, std::int32_t month, std::int32_t day) {
  // A month past December counts as December, one before January as January.
  const std::int32_t months_before = month > 12 ? 11 : month < 1 ? 0 : month - 1;
  return (year - 1980) * 365 + kDaysBefore[static_cast<std::size_t>(months_before)] + day;
}

std::int32_t FileYear(std::int32_t two_digit_year) {
  // Day numbers count from 1980, so years 00 to 79 are this century's:
  // files uploaded today are stored as "26", and 1926 would never be new.
  return two_digit_year < 80 && two_digit_year >= 0 ? 2000 + two_digit_year : 1900 + two_digit_year;
}

FileDay ReadFileDay(const std::array<std::uint8_t, 8>& file_date) {
  return {FileYear(Pair(file_date, 6)), Pair(file_date, 0), Pair(file_date, 3)};
}

std::optional<FileDay> CalendarDay(const std::array<std::uint8_t, 8>& file_date) {
  const std::int32_t year_pair = Pair(file_date, 6);
  const FileDay d{FileYear(year_pair), Pair(file_date, 0), Pair(file_date, 3)};
  if (year_pair < 0 || d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
  const std::int32_t length =
      d.month == 2 ? (LeapYear(d.year) ? 29 : 28) : MonthDays[static_cast<std::size_t>(d.month - 1)];
  if (d.day > length) return std::nullopt;
  return d;
}

std::int32_t FileDayNumber(const std::array<std::uint8_t, 8>& file_date) {
  const FileDay d = ReadFileDay(file_date);
  return DayNumber(d.year, d.month, d.day);
}

bool IsNewFile(const std::array<std::uint8_t, 8>& file_date, std::int32_t today, std::uint8_t new_file_days) {
  return today - FileDayNumber(file_date) < static_cast<std::int32_t>(new_file_days);
}

}  // namespace quorvane
