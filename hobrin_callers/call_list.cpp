#include "hobrin_callers/call_list.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "common/numbers.h"
#include "common/record_layout.h"

namespace hobrin_callers {
namespace {

// Records read at a time: a few reads for the usual list, a small buffer.
constexpr std::int64_t kChunk = 256;

int DaysIn(std::uint16_t year, std::uint16_t month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : kDays[month - 1];
}

// The counts a record's local stamp may stand for in the TZ zone: one, or
// two in the hour that repeats when the clocks go back (and none for a time
// the zone skips or the C library cannot place).
std::vector<std::uint32_t> StampCounts(const hobrin::HistoryRecord& r) {
  std::vector<std::uint32_t> counts;
  ::tzset();
  for (const int dst : {0, 1}) {
    std::tm tm{};
    tm.tm_year = int{r.Year} - 1900;
    tm.tm_mon = int{r.Month} - 1;
    tm.tm_mday = r.Day;
    tm.tm_hour = r.Hour;
    tm.tm_min = r.Minute;
    tm.tm_sec = r.Second;
    tm.tm_isdst = dst;
    const std::time_t t = std::mktime(&tm);
    // mktime moves a time to the other season when asked the wrong one; only
    // a reading that gives back the stamp's own fields is the stamp.
    if (t == static_cast<std::time_t>(-1) || tm.tm_hour != r.Hour || tm.tm_min != r.Minute || tm.tm_mday != r.Day)
      continue;
    const auto count = static_cast<std::uint32_t>(t);
    if (std::find(counts.begin(), counts.end(), count) == counts.end()) counts.push_back(count);
  }
  return counts;
}

std::string DateText(const hobrin::HistoryRecord& r) {
  return common::Decimal(r.Year) + "-" + common::ZeroPad(r.Month, 2) + "-" + common::ZeroPad(r.Day, 2) + " " +
         common::ZeroPad(r.Hour, 2) + ":" + common::ZeroPad(r.Minute, 2) + ":" + common::ZeroPad(r.Second, 2);
}

// The mailer's own first record carries no date at all; it is no call and no
// damage either.
bool IsMailerHeader(std::int64_t number, const hobrin::HistoryRecord& r) {
  return number == 0 && r.Year == 0 && r.Month == 0 && r.Day == 0 && r.Hour == 0 && r.Minute == 0 && r.Second == 0;
}

}  // namespace

bool WrittenByHobrin(const hobrin::HistoryRecord& r) { return r.Zone == 0 && r.Point == 0 && r.Cost == 0; }

bool HoldsLogonFigures(const hobrin::HistoryRecord& r, const hobrin::NodeState& state) {
  const auto logon_seconds = static_cast<std::uint16_t>(0U - state.LogonTime);
  return r.OnlineSeconds == logon_seconds && r.BytesUp == state.LogonBytesUp && r.BytesDown == state.LogonBytesDown;
}

bool LooksUncorrected(const hobrin::HistoryRecord& r) {
  for (const std::uint32_t stamp : StampCounts(r))
    if (static_cast<std::uint16_t>(stamp + r.OnlineSeconds) <= 2) return true;
  return false;
}

std::optional<std::string> Damage(const RawRecord& raw, const hobrin::HistoryRecord& r) {
  // DOS dates run from 1980 to 2107.
  const bool date = r.Year >= 1980 && r.Year <= 2107 && r.Month >= 1 && r.Month <= 12 && r.Day >= 1 &&
                    r.Day <= DaysIn(r.Year, r.Month) && r.Hour < 24 && r.Minute < 60 && r.Second < 60;
  if (!date) {
    if (std::all_of(raw.bytes.begin(), raw.bytes.end(), [](std::uint8_t b) { return b == 0; }))
      return "all zeros, no call";
    return "its date " + DateText(r) + " is no date";
  }
  if (r.CallerName.stored()[0] > r.CallerName.kCapacity)
    return "its name's length byte " + common::Decimal(r.CallerName.stored()[0]) + " runs past the field";
  if (r.CallerCity.stored()[0] > r.CallerCity.kCapacity)
    return "its place's length byte " + common::Decimal(r.CallerCity.stored()[0]) + " runs past the field";
  return std::nullopt;
}

CallList CollectCalls(const HistoryTail& tail, const ListRequest& request, const OpenCalls& open) {
  CallList list;
  if (tail.PartialBytes() != 0)
    list.left_out.push_back({"the last " + common::Decimal(tail.PartialBytes()) + " bytes", "a partial record"});
  std::int64_t end = tail.WholeRecords();
  while (list.calls.size() < request.count && end > 0) {
    const std::int64_t first = std::max<std::int64_t>(0, end - kChunk);
    const std::vector<RawRecord> raws = tail.Read(first, end - first);
    for (auto it = raws.rbegin(); it != raws.rend() && list.calls.size() < request.count; ++it) {
      const auto r = common::Decode<hobrin::HistoryRecord>(it->bytes);
      if (IsMailerHeader(it->number, r)) continue;
      if (const auto why = Damage(*it, r)) {
        list.left_out.push_back({"record " + common::Decimal(it->number), *why});
        continue;
      }
      Call call;
      call.record = it->number;
      call.kind = WrittenByHobrin(r) ? CallKind::kBbs : CallKind::kMail;
      if (call.kind == CallKind::kMail && !request.mail_sessions) continue;
      call.fields = r;
      const auto state = open.find(it->number);
      call.in_progress = call.kind == CallKind::kBbs && state != open.end() && HoldsLogonFigures(r, state->second);
      call.no_logoff = call.kind == CallKind::kBbs && !call.in_progress && LooksUncorrected(r);
      list.calls.push_back(call);
    }
    end = first;
  }
  return list;
}

}  // namespace hobrin_callers
