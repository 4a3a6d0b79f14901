#include "quorvane/core/new_file_rule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace quorvane {
namespace {

std::array<std::uint8_t, 8> Date(const std::string& mm_dd_yy) {
  std::array<std::uint8_t, 8> d{};
  for (std::size_t i = 0; i < 8; ++i) d[i] = static_cast<std::uint8_t>(mm_dd_yy[i]);
  return d;
}

struct NewCase {
  const char* what;
  int today_y, today_m, today_d;
  const char* file_date;
  int days;
  bool is_new;
  friend void PrintTo(const NewCase& c, std::ostream* os) { *os << c.what; }
};

class NewFileCases : public ::testing::TestWithParam<NewCase> {};

TEST_P(NewFileCases, AgeIsComparedStrictlyWithTheLimit) {
  const NewCase& c = GetParam();
  const auto today = DayNumber(c.today_y, c.today_m, c.today_d);
  EXPECT_EQ(IsNewFile(Date(c.file_date), today, static_cast<std::uint8_t>(c.days)), c.is_new) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Dates, NewFileCases,
    ::testing::Values(NewCase{"age 6 under 7", 1993, 3, 10, "03-04-93", 7, true},
                      NewCase{"age 7 not under 7", 1993, 3, 10, "03-03-93", 7, false},
                      NewCase{"slash separators read alike", 1993, 3, 10, "03/04/93", 7, true},
                      NewCase{"february always 29: 28 feb to 1 mar is 2", 1993, 3, 1, "02-28-93", 3, true},
                      NewCase{"february always 29: age 2 not under 2", 1993, 3, 1, "02-28-93", 2, false},
                      NewCase{"31 dec and 1 jan share a day number", 1994, 1, 1, "12-31-93", 1, true},
                      NewCase{"same day with limit 0 is not new", 1993, 3, 10, "03-10-93", 0, false},
                      NewCase{"future date is new even with 0", 1993, 3, 10, "03-11-93", 0, true},
                      NewCase{"year 00 is 2000, long ago today", 2026, 12, 22, "01-15-00", 255, false},
                      NewCase{"this year's upload is new", 2026, 12, 22, "12-20-26", 14, true},
                      NewCase{"last year's december in january", 2027, 1, 3, "12-30-26", 7, true},
                      NewCase{"nineties stay nineties", 1999, 12, 31, "12-25-99", 7, true},
                      NewCase{"all spaces: month 0, day 0", 1980, 1, 1, "        ", 2, true},
                      NewCase{"a digit then a space counts 0", 1993, 3, 10, "3 -10-93", 7, false},
                      NewCase{"a space then a digit counts", 1993, 3, 10, " 3-10-93", 1, true}));

TEST(DayNumber, CountsEveryYearAs365DaysFrom1980) {
  EXPECT_EQ(DayNumber(1980, 1, 1), 1);
  EXPECT_EQ(DayNumber(1981, 1, 1), 366);
  EXPECT_EQ(DayNumber(1993, 3, 1) - DayNumber(1993, 2, 28), 2);
  EXPECT_EQ(DayNumber(1994, 1, 1), DayNumber(1993, 12, 31));
  // A month past December counts as December.
  EXPECT_EQ(DayNumber(1993, 13, 5), DayNumber(1993, 12, 5));
  EXPECT_EQ(DayNumber(1993, 0, 5), DayNumber(1993, 1, 5));
}

TEST(FileYear, TwoDigitYearsBefore80AreThisCentury) {
  EXPECT_EQ(FileYear(93), 1993);
  EXPECT_EQ(FileYear(80), 1980);
  EXPECT_EQ(FileYear(79), 2079);
  EXPECT_EQ(FileYear(0), 2000);
  EXPECT_EQ(FileYear(26), 2026);
}

// Every day of 1980 to 2099 against the calendar of <chrono>: the day of
// the year as a leap year has it (February always 29 days), plus 365 a year.
TEST(DayNumber, MatchesTheCalendarOnEveryDayOfTwoCenturies) {
  using namespace std::chrono;
  int checked = 0;
  for (int y = 1980; y <= 2099; ++y)
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= 31; ++d) {
        const year_month_day leap_day{2000y, month(static_cast<unsigned>(m)), day(static_cast<unsigned>(d))};
        if (!leap_day.ok()) continue;
        const int into_year = static_cast<int>((sys_days(leap_day) - sys_days(2000y / January / 1)).count());
        ASSERT_EQ(DayNumber(y, m, d), (y - 1980) * 365 + into_year + 1) << y << "-" << m << "-" << d;
        ++checked;
      }
  EXPECT_EQ(checked, 120 * 366);
}

}  // namespace
}  // namespace quorvane
