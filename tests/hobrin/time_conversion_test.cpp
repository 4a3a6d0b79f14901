/*
 * Checks the conversion of a local date and time to a signed 32-bit count of seconds since 1970,
 * and the reading of the zone text it depends on. Cases that depend on the zone put their text in
 * TZ through a scoped guard, call the conversion or the offset function, and let the guard restore
 * the old value, because TZ is shared by the whole process. The tables hold fixed answers, while
 * the last test takes its answers from the C library.
 */
#include "hobrin/time_conversion.h"

#include "hobrin/time_zone.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <optional>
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

// The host's own zone (TZ unset) is whatever the machine is set to.
const std::optional<std::string> kUtc = std::string("UTC");

struct TimeCase {
  const char* what;
  std::optional<std::string> tz;
  std::uint16_t year, month, day, hour, minute, second;
  std::int64_t expected;  // as a 32-bit pattern
};

// Some rows fix how out-of-range input is treated: day 0 of June 1995 gives the count of 1 June,
// and 1 March 1968 gives 60 days, because no years are added before 1970 while February still gets
// its leap day.
class SecondsSince1970Table : public ::testing::TestWithParam<TimeCase> {};

TEST_P(SecondsSince1970Table, GivesTheCount) {
  const TimeCase& c = GetParam();
  // A zone west of Greenwich adds to the count: EST05 at 08:00 on 15 June 1995 gives 803203200 + 5
  // * 3600 = 803221200.
  ScopedTz tz(c.tz);
  // The cast through 32 unsigned bits wraps the expected value as the count wraps: 2147483648
  // becomes -2147483648, one second after 2147483647.
  EXPECT_EQ(hobrin::SecondsSince1970(c.year, c.month, c.day, c.hour, c.minute, c.second),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(c.expected)));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Dates, SecondsSince1970Table,
    ::testing::Values(
        TimeCase{"epoch", kUtc, 1970, 1, 1, 0, 0, 0, 0},
        TimeCase{"epoch_in_a_zone_east", "CET-1", 1970, 1, 1, 0, 0, 0, -3600},
        TimeCase{"epoch_eight_hours_east", "WST-8", 1970, 1, 1, 0, 0, 0, -28800},
        TimeCase{"leap_day", kUtc, 1996, 2, 29, 12, 30, 15, 825597015},
        TimeCase{"after_a_century_leap_day", kUtc, 2000, 3, 1, 0, 0, 0, 951868800},
        TimeCase{"last_second_of_a_year", kUtc, 1995, 12, 31, 23, 59, 59, 820454399},
        TimeCase{"first_second_of_the_next", kUtc, 1996, 1, 1, 0, 0, 0, 820454400},
        TimeCase{"zone_west", "EST05", 1995, 6, 15, 8, 0, 0, 803221200},
        TimeCase{"zone_far_east", "EST-10", 1995, 6, 15, 8, 0, 0, 803167200},
        TimeCase{"lower_case_zone", "est05", 1995, 6, 15, 8, 0, 0, 803221200},
        TimeCase{"posix_rule_in_summer", "EST5EDT", 1995, 6, 15, 8, 0, 0, 803203200 + 4 * 3600},
        TimeCase{"posix_rule_in_winter", "EST5EDT", 1995, 1, 15, 8, 0, 0, 790156800 + 5 * 3600},
        TimeCase{"zone_name_in_summer", "Europe/Berlin", 1995, 6, 15, 8, 0, 0, 803203200 - 2 * 3600},
        TimeCase{"zone_name_in_winter", "Europe/Berlin", 1995, 1, 15, 8, 0, 0, 790156800 - 3600},
        TimeCase{"unreadable_zone_is_utc", "EST05 ", 1995, 6, 15, 8, 0, 0, 803203200},
        TimeCase{"gmt_is_utc", "GMT", 1995, 6, 15, 8, 0, 0, 803203200},
        TimeCase{"day_zero_counts_as_day_one", kUtc, 1995, 6, 0, 8, 0, 0, 803203200 - 14 * 86400},
        TimeCase{"month_zero_counts_as_january", kUtc, 1995, 0, 15, 0, 0, 0, 788918400 + 14 * 86400},
        TimeCase{"year_before_1970_adds_no_years", kUtc, 1969, 3, 1, 0, 0, 0, (31 + 28) * 86400},
        TimeCase{"year_before_1970_still_decides_february", kUtc, 1968, 3, 1, 0, 0, 0, (31 + 29) * 86400},
        TimeCase{"every_fourth_century_year_is_leap", kUtc, 2100, 3, 1, 0, 0, 0,
                 4107542400LL + 86400},  // one day more than the calendar's
        TimeCase{"last_second_before_the_wrap", kUtc, 2038, 1, 19, 3, 14, 7, 2147483647},
        TimeCase{"wraps_to_negative", kUtc, 2038, 1, 19, 3, 14, 8, 2147483648LL}),
    [](const auto& p) { return std::string(p.param.what); });
// clang-format on

struct ZoneCase {
  const char* tz;
  // Hours are positive east of Greenwich, the reverse of the sign in a POSIX text: CET-1 gives 1
  // and EST05 gives -5. The seasons are the northern ones, so Sydney has its summer time in the
  // winter column, 11 against 10.
  int winter_hours, summer_hours;  // on 15 January and 15 July 1995, noon
};

class ZoneTable : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneTable, GivesItsHoursInEachSeason) {
  ScopedTz tz(std::string(GetParam().tz));
  EXPECT_EQ(hobrin::UtcOffsetSeconds(1995, 1, 15, 12, 0, 0), GetParam().winter_hours * 3600) << "winter";
  EXPECT_EQ(hobrin::UtcOffsetSeconds(1995, 7, 15, 12, 0, 0), GetParam().summer_hours * 3600) << "summer";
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

TEST(UtcOffsetSeconds, UnsetTzIsTheHostsOwnZone) {
  if (!std::filesystem::is_regular_file("/etc/localtime")) GTEST_SKIP() << "this host names no zone of its own";
  std::int32_t host = 0;
  {
    // The colon form names the zone file outright, which gives a reference for the unset case
    // without writing any one machine's zone into the test.
    ScopedTz tz(std::string(":/etc/localtime"));
    host = hobrin::UtcOffsetSeconds(1995, 7, 15, 12, 0, 0);
  }
  ScopedTz tz(std::nullopt);
  EXPECT_EQ(hobrin::UtcOffsetSeconds(1995, 7, 15, 12, 0, 0), host);
}

TEST(SecondsSince1970, BST11AddsElevenHours) {
  // BST11 is eleven hours behind UTC, so local midnight falls at 11:00 UTC and the count is 11 *
  // 3600 = 39600.
  ScopedTz tz(std::string("BST11"));
  EXPECT_EQ(hobrin::SecondsSince1970(1970, 1, 1, 0, 0, 0), 39600);
}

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

TEST(IsLeapYear, EveryFourthYearCenturiesIncluded) {
  // 2100 is where this rule and the calendar part: the calendar gives that year no leap day.
  for (int y : {1968, 1972, 1996, 2000, 2100, 2400})
    EXPECT_TRUE(hobrin::IsLeapYear(static_cast<std::uint16_t>(y))) << y;
  for (int y : {1969, 1970, 1995, 1999, 2001, 2102})
    EXPECT_FALSE(hobrin::IsLeapYear(static_cast<std::uint16_t>(y))) << y;
}

// Between 1970 and 2037 the rule agrees with the calendar, so the C library's
// timegm is an independent check of every month end and year end.
TEST(SecondsSince1970, AgreesWithTheCalendarAtEveryMonthEnd) {
  ScopedTz tz(kUtc);
  static constexpr int kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2037 is the last whole year whose count fits in 32 signed bits, so no wrap enters the
  // comparison.
  for (int year = 1970; year <= 2037; ++year) {
    for (int month = 1; month <= 12; ++month) {
      // The plain test by four is enough because 2000, the one century year in the range, is a
      // leap year.
      const int last = kLengths[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
      std::tm tm{};
      // std::tm counts years from 1900 and months from 0, so February 1996 is 96 and 1.
      tm.tm_year = year - 1900;
      tm.tm_mon = month - 1;
      tm.tm_mday = last;
      tm.tm_hour = 23;
      tm.tm_min = 59;
      tm.tm_sec = 59;
      const std::int64_t expected = ::timegm(&tm);
      ASSERT_EQ(hobrin::SecondsSince1970(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                                         static_cast<std::uint16_t>(last), 23, 59, 59),
                expected)
          << year << "-" << month << "-" << last;
    }
  }
}

}  // namespace
