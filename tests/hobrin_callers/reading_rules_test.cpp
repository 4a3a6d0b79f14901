// The rules the list is made by, each on a table: which records are whole
// and readable, whose they are, when a call counts as still on line, how a
// state file is read, and which command lines are refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/record_layout.h"
#include "tests/hobrin_callers/call_record.h"
#include "hobrin_callers/call_list.h"
#include "hobrin_callers/open_calls.h"
#include "hobrin_callers/run_callers.h"
#include "hobrin_callers/shown_text.h"

namespace {

using hobrin::HistoryRecord;

HistoryRecord Good() {
  HistoryRecord r = BbsCallRecord("JOHN SMITH (User #1)", "Portland, OR");
  r.Second = 3;
  return r;
}

hobrin_callers::RawRecord Raw(const HistoryRecord& r) {
  hobrin_callers::RawRecord raw;
  common::Encode(r, std::span<std::uint8_t>(raw.bytes));
  return raw;
}

struct DamageCase {
  const char* what;
  void (*spoil)(hobrin_callers::RawRecord&);
  const char* why;  // nullptr: whole and readable
};

void SetWord(hobrin_callers::RawRecord& raw, std::size_t at, std::uint16_t v) {
  raw.bytes[at] = static_cast<std::uint8_t>(v);
  raw.bytes[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

class RecordDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(RecordDamage, IsNamedOrNot) {
  hobrin_callers::RawRecord raw = Raw(Good());
  GetParam().spoil(raw);
  const auto r = common::Decode<HistoryRecord>(raw.bytes);
  const auto why = hobrin_callers::Damage(raw, r);
  if (GetParam().why == nullptr) EXPECT_FALSE(why.has_value()) << *why;
  else EXPECT_EQ(why.value_or("(none)"), GetParam().why);
}

INSTANTIATE_TEST_SUITE_P(
    Records, RecordDamage,
    ::testing::Values(
        DamageCase{"whole", [](hobrin_callers::RawRecord&) {}, nullptr},
        DamageCase{"leap_day",
                   [](hobrin_callers::RawRecord& r) { SetWord(r, 0, 1996), SetWord(r, 2, 2), SetWord(r, 4, 29); },
                   nullptr},
        DamageCase{"no_leap_day",
                   [](hobrin_callers::RawRecord& r) { SetWord(r, 0, 1993), SetWord(r, 2, 2), SetWord(r, 4, 29); },
                   "its date 1993-02-29 09:05:03 is no date"},
        DamageCase{"month_13", [](hobrin_callers::RawRecord& r) { SetWord(r, 2, 13); },
                   "its date 1994-13-07 09:05:03 is no date"},
        DamageCase{"hour_24", [](hobrin_callers::RawRecord& r) { SetWord(r, 6, 24); },
                   "its date 1994-03-07 24:05:03 is no date"},
        DamageCase{"year_before_dos", [](hobrin_callers::RawRecord& r) { SetWord(r, 0, 94); },
                   "its date 94-03-07 09:05:03 is no date"},
        DamageCase{"all_zeros", [](hobrin_callers::RawRecord& r) { r.bytes.fill(0); }, "all zeros, no call"},
        DamageCase{"name_length_past_field", [](hobrin_callers::RawRecord& r) { r.bytes[20] = 200; },
                   "its name's length byte 200 runs past the field"},
        DamageCase{"place_length_past_field", [](hobrin_callers::RawRecord& r) { r.bytes[51] = 39; },
                   "its place's length byte 39 runs past the field"}));

struct OwnerCase {
  const char* what;
  std::uint16_t zone, point, cost;
  bool hobrins;
};

class RecordOwner : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(RecordOwner, ByTheWordsHobrinLeavesZero) {
  HistoryRecord r = Good();
  r.Zone = GetParam().zone;
  r.Point = GetParam().point;
  r.Cost = GetParam().cost;
  EXPECT_EQ(hobrin_callers::WrittenByHobrin(r), GetParam().hobrins);
}

INSTANTIATE_TEST_SUITE_P(Records, RecordOwner,
                         ::testing::Values(OwnerCase{"bbs_call", 0, 0, 0, true}, OwnerCase{"zone", 2, 0, 0, false},
                                           OwnerCase{"point_only", 0, 7, 0, false},
                                           OwnerCase{"cost_only", 0, 0, 12, false}));

struct OnLineCase {
  const char* what;
  std::uint16_t online_seconds;
  std::int32_t up, down;
  bool logon_figures;
};

class LogonFigures : public ::testing::TestWithParam<OnLineCase> {};

TEST_P(LogonFigures, MatchTheStateFileOnlyBeforeTheLogoff) {
  hobrin::NodeState state;
  state.LogonTime = 1000;
  state.LogonBytesUp = 122880;
  state.LogonBytesDown = 1536;
  HistoryRecord r = Good();
  r.OnlineSeconds = GetParam().online_seconds;
  r.BytesUp = GetParam().up;
  r.BytesDown = GetParam().down;
  EXPECT_EQ(hobrin_callers::HoldsLogonFigures(r, state), GetParam().logon_figures);
}

INSTANTIATE_TEST_SUITE_P(Records, LogonFigures,
                         ::testing::Values(OnLineCase{"as_the_logon_wrote", 64536, 122880, 1536, true},
                                           OnLineCase{"corrected", 300, 10240, 0, false},
                                           OnLineCase{"other_time", 64535, 122880, 1536, false},
                                           OnLineCase{"other_bytes", 64536, 122880, 1537, false}));

TEST(LogonFigures, AtClockZeroTheTimeIsZero) {
  hobrin::NodeState state;  // T_on 0: the logon writes 0 seconds
  HistoryRecord r = Good();
  EXPECT_TRUE(hobrin_callers::HoldsLogonFigures(r, state));
}

// 1994-03-07 10:00:00 in UTC, and what a logon a few seconds before the
// stamp writes as the time.
struct UncorrectedCase {
  const char* what;
  int logon_before_stamp;  // seconds
  bool uncorrected;
};

class Uncorrected : public ::testing::TestWithParam<UncorrectedCase> {};

TEST_P(Uncorrected, IsToldByTheTimeAndTheStamp) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  std::tm tm{};
  tm.tm_year = 94;
  tm.tm_mon = 2;
  tm.tm_mday = 7;
  tm.tm_hour = 10;
  const auto t_on = static_cast<std::uint16_t>(::timegm(&tm) - GetParam().logon_before_stamp);
  HistoryRecord r = Good();
  r.Hour = 10;
  r.Minute = 0;
  r.Second = 0;
  r.OnlineSeconds = static_cast<std::uint16_t>(0U - t_on);
  EXPECT_EQ(hobrin_callers::LooksUncorrected(r), GetParam().uncorrected);
}

INSTANTIATE_TEST_SUITE_P(Records, Uncorrected,
                         ::testing::Values(UncorrectedCase{"same_second", 0, true},
                                           UncorrectedCase{"two_seconds_before", 2, true},
                                           UncorrectedCase{"three_seconds_before", 3, false},
                                           UncorrectedCase{"after_the_stamp", -1, false},
                                           UncorrectedCase{"a_call_of_five_minutes", -300 - 65536, false}));

// 02:30 on 2024-10-27 shows twice in Berlin (CEST, then CET): a logon in
// either hour is told, though the stamp alone cannot say which it was.
TEST(Uncorrected, IsToldInTheHourThatRepeats) {
  ::setenv("TZ", "Europe/Berlin", 1);
  ::tzset();
  for (const std::int64_t utc : {std::int64_t{1729989000}, std::int64_t{1729992600}}) {
    HistoryRecord r = Good();
    r.Year = 2024;
    r.Month = 10;
    r.Day = 27;
    r.Hour = 2;
    r.Minute = 30;
    r.Second = 0;
    r.OnlineSeconds = static_cast<std::uint16_t>(0U - static_cast<std::uint16_t>(utc));
    EXPECT_TRUE(hobrin_callers::LooksUncorrected(r)) << "a logon at " << utc;
    r.OnlineSeconds = static_cast<std::uint16_t>(r.OnlineSeconds + 600);
    EXPECT_FALSE(hobrin_callers::LooksUncorrected(r)) << "ten minutes on, at " << utc;
  }
  ::setenv("TZ", "UTC", 1);
  ::tzset();
}

TEST(Uncorrected, AFinishedCallIsNot) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  HistoryRecord r = Good();
  r.OnlineSeconds = 1060;
  EXPECT_FALSE(hobrin_callers::LooksUncorrected(r));
}

struct StateCase {
  const char* what;
  const char* text;
  std::int64_t record;  // -1: no whole state
  const char* why;
};

class StateText : public ::testing::TestWithParam<StateCase> {};

TEST_P(StateText, IsReadByHobrinsOwnReader) {
  std::string why;
  const auto state = hobrin_callers::ParseState(GetParam().text, "bbs1.inf", why);
  if (GetParam().record < 0) {
    EXPECT_FALSE(state.has_value());
    EXPECT_NE(why.find(GetParam().why), std::string::npos) << why;
  } else {
    ASSERT_TRUE(state.has_value()) << why;
    EXPECT_EQ(state->RecordIndex, GetParam().record);
  }
}

INSTANTIATE_TEST_SUITE_P(States, StateText,
                         ::testing::Values(StateCase{"whole", "1000\r\n122880\r\n1536\r\n7\r\n", 7, ""},
                                           StateCase{"lf_ends", "1000\n0\n0\n70000\n", 70000, ""},
                                           StateCase{"empty", "", -1, "no whole state"},
                                           StateCase{"cut_in_last_number", "1000\r\n0\r\n0\r\n7", -1, "no whole state"},
                                           StateCase{"three_lines", "1000\r\n0\r\n0\r\n", -1, "no whole state"},
                                           StateCase{"not_a_number", "1000\r\nabc\r\n0\r\n7\r\n", -1, ""}));

struct CellCase {
  const char* what;
  std::string text;
  std::size_t width;
  std::string shown;
};

class CellText : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellText, IsCutToItsColumnInCaretForm) {
  EXPECT_EQ(hobrin_callers::Cell(GetParam().text, GetParam().width), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Texts, CellText,
                         ::testing::Values(CellCase{"padded", "AB", 4, "AB  "}, CellCase{"cut", "ABCDEF", 4, "ABCD"},
                                           CellCase{"caret", "A\x07", 4, "A^G "},
                                           CellCase{"caret_not_split", "ABC\x1b", 4, "ABC "},
                                           CellCase{"del", "\x7f", 2, "^?"},
                                           CellCase{"cp437_kept", "Krak\xA2w", 6, "Krak\xA2w"}));

struct FigureCase {
  std::int32_t bytes;
  std::int64_t kb;
};

TEST(Figures, KilobytesRoundHalvesAwayFromZeroAndMinutesRoundUp) {
  for (const FigureCase f : {FigureCase{0, 0}, FigureCase{511, 0}, FigureCase{512, 1}, FigureCase{1536, 2},
                             FigureCase{-512, -1}, FigureCase{-511, 0}, FigureCase{2147483647, 2097152}})
    EXPECT_EQ(hobrin_callers::Kilobytes(f.bytes), f.kb) << f.bytes;
  for (const auto& [seconds, minutes] : {std::pair{0, 0}, {1, 1}, {60, 1}, {61, 2}, {65535, 1093}})
    EXPECT_EQ(hobrin_callers::Minutes(static_cast<std::uint16_t>(seconds)), minutes) << seconds;
}

TEST(MailAddress, ShowsAZonesAddressButNeverZoneZerosWords) {
  HistoryRecord r = Good();
  r.PhoneGroupA = 280;
  r.PhoneGroupB = 1;
  r.Zone = 2;
  EXPECT_EQ(hobrin_callers::MailAddress(r), "2:280/1");
  r.Point = 7;
  EXPECT_EQ(hobrin_callers::MailAddress(r), "2:280/1.7");
  r.Zone = 0;  // a point without a zone: the words may be phone groups
  EXPECT_EQ(hobrin_callers::MailAddress(r), "");
}

struct OptionCase {
  const char* what;
  std::vector<std::string> words;
  const char* refusal;  // nullptr: taken
};

class Options : public ::testing::TestWithParam<OptionCase> {};

TEST_P(Options, AreTakenOrRefusedWithAReason) {
  std::string refusal;
  const auto options = hobrin_callers::ParseOptions(GetParam().words, refusal);
  if (GetParam().refusal == nullptr) {
    EXPECT_TRUE(options.has_value()) << refusal;
  } else {
    EXPECT_FALSE(options.has_value());
    EXPECT_NE(refusal.find(GetParam().refusal), std::string::npos) << refusal;
  }
}

INSTANTIATE_TEST_SUITE_P(Words, Options,
                         ::testing::Values(OptionCase{"history_alone", {"inbound.his"}, nullptr},
                                           OptionCase{"everything",
                                                      {"-n", "5", "--msg=a", "--clr", "b", "--html=c", "--json=d",
                                                       "--node=n1", "--node", "n2", "--no-place", "--bbs-only", "h"},
                                                      nullptr},
                                           OptionCase{"dash_name", {"--", "-odd.his"}, nullptr},
                                           OptionCase{"no_history", {"-n", "5"}, "name the history file"},
                                           OptionCase{"two_histories", {"a", "b"}, "one history file only"},
                                           OptionCase{"count_zero", {"-n", "0", "h"}, "not a number from 1 to 999"},
                                           OptionCase{"count_big", {"--count=1000", "h"}, "not a number from 1 to 999"},
                                           OptionCase{"count_text", {"--count=ten", "h"}, "not a number from 1 to 999"},
                                           OptionCase{"value_missing", {"h", "--html"}, "--html needs a value"},
                                           OptionCase{"value_empty", {"h", "--msg="}, "--msg needs a value"},
                                           OptionCase{"unknown", {"h", "--colour"}, "unknown option '--colour'"}));

TEST(Options, KeepWhatWasAskedFor) {
  std::string refusal;
  const auto o = hobrin_callers::ParseOptions({"--count=7", "--node", "a", "--node=b", "--no-place", "--bbs-only",
                                               "his", "--json", "x.json"},
                                              refusal);
  ASSERT_TRUE(o.has_value()) << refusal;
  EXPECT_EQ(o->count, 7U);
  EXPECT_EQ(o->node_folders, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(o->places);
  EXPECT_FALSE(o->mail_sessions);
  EXPECT_EQ(o->history, "his");
  EXPECT_EQ(o->json, "x.json");
  EXPECT_EQ(o->msg, "CALLERS.MSG");
  EXPECT_EQ(o->html, "");
}

}  // namespace
