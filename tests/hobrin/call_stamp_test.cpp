// The date and time of day a call is stamped with belong to one moment, also
// when midnight falls between two readings of the clock. The clock here steps
// on by a fixed amount at every reading (libfaketime's "i"), and each row puts
// midnight after another reading, so whichever reading the stamp is taken
// from, some row has midnight right behind it.
#include <ctime>

#include "hobrin_run.h"

namespace {

constexpr std::int64_t kMidnight = 763084800;  // 1994-03-08 00:00:00 UTC
constexpr int kStepMs = 300;

class CallStamp : public HobrinRun, public ::testing::WithParamInterface<int> {};

std::int64_t MomentOf(const hobrin::HistoryRecord& r) {
  std::tm tm{};
  tm.tm_year = r.Year - 1900;
  tm.tm_mon = r.Month - 1;
  tm.tm_mday = r.Day;
  tm.tm_hour = r.Hour;
  tm.tm_min = r.Minute;
  tm.tm_sec = r.Second;
  return ::timegm(&tm);
}

TEST_P(CallStamp, DateAndTimeOfDayComeFromOneReading) {
  Install({});
  // Midnight falls between reading GetParam() and the one after it.
  const std::int64_t start_ms = kMidnight * 1000 - GetParam() * kStepMs - kStepMs / 2;
  char start[64];
  const std::time_t secs = static_cast<std::time_t>(start_ms / 1000);
  std::tm tm{};
  ::gmtime_r(&secs, &tm);
  std::snprintf(start, sizeof start, "@%04d-%02d-%02d %02d:%02d:%02d.%03d i0.%d", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(start_ms % 1000), kStepMs / 100);

  const auto r = RunAt(start, {"/O", "1"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const hobrin::HistoryRecord record = HistoryAt(HistoryCount() - 1);
  const std::int64_t stamped = MomentOf(record);
  // A moment the clock showed during the run: not a day off either way.
  EXPECT_GE(stamped, start_ms / 1000) << UtcText(stamped) << " for a run from " << start;
  EXPECT_LE(stamped, kMidnight + 60) << UtcText(stamped) << " for a run from " << start;
  EXPECT_EQ(LastCall().CallTime, stamped) << "the last-call time is the stamp's";
}

INSTANTIATE_TEST_SUITE_P(ReadingsBeforeMidnight, CallStamp, ::testing::Range(0, 12));

}  // namespace
