// Seconds since 1970-01-01 00:00 UTC. The moment of a run is the host
// clock's count as it is; a local date and time is read in the zone TZ names
// as the C library reads it (zone names, POSIX rules, daylight saving
// included; TZ unset is the host's own zone).
#pragma once

#include <cstdint>

namespace hobrin {

// Every fourth year, centuries included, as the DOS clock's users counted.
bool IsLeapYear(std::uint16_t year);
// Seconds local time is ahead of UTC (east positive) at a local date and
// time of the TZ zone; in an hour that repeats when the clocks go back, the
// C library's choice.
std::int32_t UtcOffsetSeconds(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                              std::uint16_t minute, std::uint16_t second);
// The count of a local date and time: the calendar count of its fields
// (32 bits, wrapping past 2038 as the stored form does) less the zone's
// offset then.
std::int32_t SecondsSince1970(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                              std::uint16_t minute, std::uint16_t second);
// A moment of the host clock as the stored 32-bit count.
std::int32_t StoredSeconds(std::int64_t seconds_since_1970);
// The host clock's count now, in 32 bits.
std::int32_t CurrentSecondsSince1970();

}  // namespace hobrin
