// Whether a listed file counts as new: its age in days against NewFileDays.
// Every year counts 365 days and February 29, as the list has always done.
// The one reading of a stored date: the new-file mark, the exports' dates
// and --check's date finding all take it from here, so they cannot differ.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace quorvane {

// A stored date as read: the full year, the month and the day.
struct FileDay {
  std::int32_t year = 0;
  std::int32_t month = 0;
  std::int32_t day = 0;
};

// The full year of a stored two-digit year.
std::int32_t FileYear(std::int32_t two_digit_year);
std::int32_t DayNumber(std::int32_t year, std::int32_t month, std::int32_t day);
// A "MM-DD-YY" field read by character position, the separators not read:
// each pair a number (" 7" is 7; a pair that is no number is 0).
FileDay ReadFileDay(const std::array<std::uint8_t, 8>& file_date);
// The same reading when it names a day of the calendar: a year pair of 0 or
// more, a month 1 to 12 and a day that month has in that year (29 February
// in leap years only). Any other stored date is no date.
std::optional<FileDay> CalendarDay(const std::array<std::uint8_t, 8>& file_date);
// The day number of a "MM-DD-YY" field as ReadFileDay reads it.
std::int32_t FileDayNumber(const std::array<std::uint8_t, 8>& file_date);
bool IsNewFile(const std::array<std::uint8_t, 8>& file_date, std::int32_t today, std::uint8_t new_file_days);

}  // namespace quorvane
