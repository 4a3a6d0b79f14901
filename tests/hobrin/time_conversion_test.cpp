#include "hobrin/core/time_conversion.h"

#include "hobrin/core/time_zone.h"
#include "platform/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace {

// TZ set for one case and restored afterwards.
class ScopedTz {
 public:
  // No value means TZ is removed, which differs from an empty text: unset selects the host's own
  // zone, while an empty TZ gives UTC.
  explicit ScopedTz(std::optional<std::string> value) {
    // The text is copied before TZ changes, because the pointer getenv returns may no longer hold
    // the old value after setenv or unsetenv.
    if (const char* old = std::getenv("TZ")) old_ = old;
    if (value) ::setenv("TZ", value->c_str(), 1);
    else ::unsetenv("TZ");
  }
  ~ScopedTz() {
    if (old_) ::setenv("TZ", old_->c_str(), 1);
    else ::unsetenv("TZ");
  }

 private:
  // Empty when TZ was not set at all, so the destructor removes the variable instead of leaving an
  // empty one behind.
  std::optional<std::string> old_;
};


// What a stamp shows of a moment: the local fields the clock's reading
// gives in the zone, through the same conversion every run takes.
struct Local {
  unsigned year, month, day, hour, minute, second;
  bool operator==(const Local&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Local& l) {
  return os << l.year << "-" << l.month << "-" << l.day << " " << l.hour << ":" << l.minute << ":" << l.second;
}

Local LocalOf(std::int64_t utc) {
  const platform::DosDateTime t = platform::DateTimeOf(utc, 0);
  return {t.date.year, t.date.month, t.date.day, t.time.hour, t.time.minute, t.time.second};
}

// Seconds the zone's local time is ahead of UTC at `utc`, worked out from
// the fields the clock gives (timegm reads them as if they were UTC).
std::int64_t OffsetAt(std::int64_t utc) {
  const Local l = LocalOf(utc);
  std::tm tm{};
  tm.tm_year = static_cast<int>(l.year) - 1900;
  tm.tm_mon = static_cast<int>(l.month) - 1;
  tm.tm_mday = static_cast<int>(l.day);
  tm.tm_hour = static_cast<int>(l.hour);
  tm.tm_min = static_cast<int>(l.minute);
  tm.tm_sec = static_cast<int>(l.second);
  return ::timegm(&tm) - utc;
}

struct ZoneCase {
  const char* tz;
  int winter_hours, summer_hours;  // on 15 January and 15 July 1995, noon UTC
};

class ZoneTable : public ::testing::TestWithParam<ZoneCase> {};

constexpr std::int64_t kWinterNoon = 790171200;  // 1995-01-15 12:00:00 UTC
constexpr std::int64_t kSummerNoon = 805809600;  // 1995-07-15 12:00:00 UTC

TEST_P(ZoneTable, GivesItsHoursInEachSeason) {
  ScopedTz tz(std::string(GetParam().tz));
  EXPECT_EQ(OffsetAt(kWinterNoon), GetParam().winter_hours * 3600) << "winter";
  EXPECT_EQ(OffsetAt(kSummerNoon), GetParam().summer_hours * 3600) << "summer";
  EXPECT_EQ(platform::DateTimeOf(kSummerNoon, 0).seconds_since_1970, kSummerNoon) << "the count is the clock's";
}

// The zone texts operators have always set: those without a daylight part
// keep the hours they always gave; those with one (EST05EDT) are POSIX rules
// that move an hour ahead in summer, as the mailer's clock does.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneTable,
    ::testing::Values(ZoneCase{"EST05", -5, -5}, ZoneCase{"EST05EDT", -5, -4}, ZoneCase{"CST06", -6, -6},
                      ZoneCase{"CST06CDT", -6, -5}, ZoneCase{"MST07", -7, -7}, ZoneCase{"MST07MDT", -7, -6},
                      ZoneCase{"PST08", -8, -8}, ZoneCase{"PST08PDT", -8, -7}, ZoneCase{"YST09", -9, -9},
                      ZoneCase{"AST10", -10, -10}, ZoneCase{"BST11", -11, -11}, ZoneCase{"CET-1", 1, 1},
                      ZoneCase{"CET-01", 1, 1}, ZoneCase{"EST-10", 10, 10}, ZoneCase{"WST-8", 8, 8},
                      ZoneCase{"WST-08", 8, 8}, ZoneCase{"est05", -5, -5}, ZoneCase{"pst08pdt", -8, -7},
                      ZoneCase{"Europe/Berlin", 1, 2}, ZoneCase{"CET-1CEST,M3.5.0,M10.5.0/3", 1, 2},
                      ZoneCase{"America/New_York", -5, -4}, ZoneCase{"Australia/Sydney", 11, 10},
                      ZoneCase{"", 0, 0}, ZoneCase{"UTC", 0, 0}, ZoneCase{" EST05", 0, 0},
                      ZoneCase{"Europe/Nowhere", 0, 0}));
// clang-format on

TEST(DateTimeOf, UnsetTzIsTheHostsOwnZone) {
  if (!std::filesystem::is_regular_file("/etc/localtime")) GTEST_SKIP() << "this host names no zone of its own";
  std::int64_t host = 0;
  {
    ScopedTz tz(std::string(":/etc/localtime"));
    host = OffsetAt(kSummerNoon);
  }
  ScopedTz tz(std::nullopt);
  EXPECT_EQ(OffsetAt(kSummerNoon), host);
}

// The hour that repeats when the clocks go back: two moments an hour apart
// show the same local time, and only the clock's count tells them apart, so
// the stored count must be that count, never one worked back from the fields.
struct RepeatedHour {
  const char* what;
  const char* tz;
  std::int64_t first_utc;  // the first time the local hour shows
  Local local;
};

class AutumnHour : public ::testing::TestWithParam<RepeatedHour> {};

TEST_P(AutumnHour, ShowsTwiceAndIsCountedAnHourApart) {
  const RepeatedHour& c = GetParam();
  ScopedTz tz(std::string(c.tz));
  const std::int64_t second = c.first_utc + 3600;
  EXPECT_EQ(LocalOf(c.first_utc), c.local) << "first";
  EXPECT_EQ(LocalOf(second), c.local) << "an hour later";
  EXPECT_EQ(hobrin::StoredSeconds(platform::DateTimeOf(second, 0).seconds_since_1970) -
                hobrin::StoredSeconds(platform::DateTimeOf(c.first_utc, 0).seconds_since_1970),
            3600);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Zones, AutumnHour,
    ::testing::Values(
        // 02:30 CEST, then 02:30 CET (2024-10-27).
        RepeatedHour{"berlin", "Europe/Berlin", 1729989000, {2024, 10, 27, 2, 30, 0}},
        RepeatedHour{"berlin_by_a_posix_rule", "CET-1CEST,M3.5.0,M10.5.0/3", 1729989000, {2024, 10, 27, 2, 30, 0}},
        // 01:30 EDT, then 01:30 EST (2024-11-03).
        RepeatedHour{"new_york", "America/New_York", 1730611800, {2024, 11, 3, 1, 30, 0}},
        RepeatedHour{"new_york_by_a_posix_rule", "EST5EDT,M3.2.0,M11.1.0", 1730611800, {2024, 11, 3, 1, 30, 0}},
        // 02:30 AEDT, then 02:30 AEST (2024-04-07, the southern autumn).
        RepeatedHour{"sydney", "Australia/Sydney", 1712417400, {2024, 4, 7, 2, 30, 0}}),
    [](const auto& p) { return std::string(p.param.what); });
// clang-format on

struct StoredCase {
  const char* what;
  std::int64_t seconds;
  std::int64_t stored;  // as a 32-bit pattern
};

class StoredTable : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredTable, KeepsTheLow32Bits) {
  EXPECT_EQ(hobrin::StoredSeconds(GetParam().seconds),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(GetParam().stored)));
}

INSTANTIATE_TEST_SUITE_P(Counts, StoredTable,
                         ::testing::Values(StoredCase{"epoch", 0, 0}, StoredCase{"a_day", 86400, 86400},
                                           StoredCase{"last_second_before_the_wrap", 2147483647, 2147483647},
                                           StoredCase{"wraps_to_negative", 2147483648LL, 2147483648LL},
                                           StoredCase{"past_2106_wraps_again", 4294967296LL + 5, 5},
                                           StoredCase{"before_1970", -1, 0xFFFFFFFFLL}),
                         [](const auto& p) { return std::string(p.param.what); });

struct ReadableCase {
  const char* tz;
  bool readable;
};

// An offset of 0 cannot tell a zone meant as UTC from a text that could not be read: the zone
// table gives 0 for both the empty text and Europe/Nowhere, and this question separates them.
// After a colon a rule is not accepted, so :CET-1 is unreadable although CET-1 works as a rule.
class ReadableZone : public ::testing::TestWithParam<ReadableCase> {};

TEST_P(ReadableZone, IsAZoneOfTheHostOrAPosixRule) {
  EXPECT_EQ(hobrin::IsReadableZone(GetParam().tz), GetParam().readable) << GetParam().tz;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Values, ReadableZone,
    ::testing::Values(ReadableCase{"", true}, ReadableCase{"Europe/Berlin", true}, ReadableCase{":Europe/Berlin", true},
                      ReadableCase{"CET", true}, ReadableCase{"EST5EDT", true}, ReadableCase{"EST05EDT", true},
                      ReadableCase{"CET-1CEST,M3.5.0,M10.5.0/3", true}, ReadableCase{"<+0530>-5:30", true},
                      ReadableCase{"EST5EDT,J60/2:00:00,300/-1", true}, ReadableCase{"/etc/localtime", true},
                      ReadableCase{"Europe/Nowhere", false}, ReadableCase{":CET-1", false},
                      ReadableCase{"Europe", false}, ReadableCase{"../../etc/passwd", false},
                      ReadableCase{"EST05 ", false}, ReadableCase{"CET", true}, ReadableCase{"CE-1", false},
                      ReadableCase{"CET-25", false}, ReadableCase{"CET-1CEST,M13.5.0,M10.5.0", false},
                      ReadableCase{"CET-1CEST,M3.5.0", false}, ReadableCase{"CET\x1b[2J", false}));
// clang-format on

}  // namespace
