// Local date and time to seconds since 1970-01-01 00:00 UTC, the distance
// from UTC taken from TZ through a fixed table of zone texts.
#pragma once

#include <cstdint>

namespace hobrin {

// Whole hours local time is ahead of UTC; reads TZ afresh on every call.
std::int8_t TimeZoneHours();
// Every fourth year, centuries included, as the DOS clock's users counted.
bool IsLeapYear(std::uint16_t year);
// 32-bit count, wrapping past 2038 as the stored form does.
std::int32_t SecondsSince1970(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                              std::uint16_t minute, std::uint16_t second);
std::int32_t CurrentSecondsSince1970();

}  // namespace hobrin
