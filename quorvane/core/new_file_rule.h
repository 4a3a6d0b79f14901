// Whether a listed file counts as new: its age in days against NewFileDays.
// Every year counts 365 days and February 29, as the list has always done.
#pragma once

#include <array>
#include <cstdint>

namespace quorvane {

// The full year of a stored two-digit year.
std::int32_t FileYear(std::int32_t two_digit_year);
std::int32_t DayNumber(std::int32_t year, std::int32_t month, std::int32_t day);
// The day number of a "MM-DD-YY" field read by character position.
std::int32_t FileDayNumber(const std::array<std::uint8_t, 8>& file_date);
bool IsNewFile(const std::array<std::uint8_t, 8>& file_date, std::int32_t today, std::uint8_t new_file_days);

}  // namespace quorvane
