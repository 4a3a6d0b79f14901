// A call across the change to or from summer time: the time online is the
// clock's own difference, the last-call time the true count of the logoff's
// moment, and the history record shows the local date and time in the zone
// TZ names (a zone name or a POSIX rule, as the host reads them).
#include <ctime>

#include "hobrin_run.h"

namespace {

struct ChangeCase {
  const char* what;
  const char* tz;
  const char* logon_utc;
  const char* logoff_utc;
  int online_seconds;
  int logoff_hour, logoff_minute;  // local
};

class SummerTime : public HobrinRun, public ::testing::WithParamInterface<ChangeCase> {};

std::int64_t UtcSeconds(const std::string& text) {
  std::tm tm{};
  ::strptime(text.c_str(), "%Y-%m-%d %H:%M:%S", &tm);
  return ::timegm(&tm);
}

TEST_P(SummerTime, OnlineTimeAndCallTimeAreTheClocks) {
  const ChangeCase& c = GetParam();
  Install({});
  // The fake clock's start as a count: a date and time would be read in the
  // zone under test, ambiguous in the hour that repeats.
  const std::vector<std::string> env = {std::string("TZ=") + c.tz, "FAKETIME_FMT=%s"};
  const auto on = RunAt(std::to_string(UtcSeconds(c.logon_utc)), {"/O", "1"}, "", "node", env);
  ASSERT_EQ(on.exit_code, 0) << on.out << on.err;
  EXPECT_EQ(LastCall().CallTime, UtcSeconds(c.logon_utc)) << "logon";
  const auto off = RunAt(std::to_string(UtcSeconds(c.logoff_utc)), {"1"}, "", "node", env);
  ASSERT_EQ(off.exit_code, 0) << off.out << off.err;
  EXPECT_EQ(on.err + off.err, "") << "the zone is read without a hint";

  const hobrin::HistoryRecord record = HistoryAt(HistoryCount() - 1);
  EXPECT_EQ(record.OnlineSeconds, c.online_seconds);
  EXPECT_EQ(record.Hour, c.logoff_hour);
  EXPECT_EQ(record.Minute, c.logoff_minute);
  EXPECT_EQ(LastCall().CallTime, UtcSeconds(c.logoff_utc)) << "logoff, as " << UtcText(LastCall().CallTime);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SummerTime,
    ::testing::Values(
        // 01:30 CET to 03:30 CEST: the clocks go on at 02:00.
        ChangeCase{"spring_in_berlin", "Europe/Berlin", "2024-03-31 00:30:00", "2024-03-31 01:30:00", 3600, 3, 30},
        ChangeCase{"spring_by_a_posix_rule", "CET-1CEST,M3.5.0,M10.5.0/3", "2024-03-31 00:30:00", "2024-03-31 01:30:00",
                   3600, 3, 30},
        // 01:30 EDT to 01:30 EST: the hour repeats.
        ChangeCase{"autumn_in_new_york", "America/New_York", "2024-11-03 05:30:00", "2024-11-03 06:30:00", 3600, 1, 30},
        ChangeCase{"autumn_by_the_old_table_text", "EST05EDT", "2024-11-03 05:30:00", "2024-11-03 06:30:00", 3600, 1,
                   30},
        // 02:30 CEST to 02:30 CET, and 02:30 AEDT to 02:30 AEST: the same
        // local time at both ends, told apart by the clock's count alone.
        ChangeCase{"autumn_in_berlin", "Europe/Berlin", "2024-10-27 00:30:00", "2024-10-27 01:30:00", 3600, 2, 30},
        ChangeCase{"autumn_by_a_posix_rule", "CET-1CEST,M3.5.0,M10.5.0/3", "2024-10-27 00:30:00", "2024-10-27 01:30:00",
                   3600, 2, 30},
        ChangeCase{"autumn_in_sydney", "Australia/Sydney", "2024-04-06 15:30:00", "2024-04-06 16:30:00", 3600, 2, 30},
        // Summer time all through: an hour ahead of the table's hour.
        ChangeCase{"summer_by_a_zone_without_its_rule", "CET-1", "2024-07-01 08:00:00", "2024-07-01 08:20:00", 1200, 9,
                   20}),
    [](const auto& p) { return std::string(p.param.what); });

}  // namespace
