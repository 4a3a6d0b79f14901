// A call from logon to logoff, run as the BBS runs the program, with the
// written records checked field by field.
#include <ctime>

#include "hobrin_run.h"

namespace {

using fixtures::ReadFile;
using fixtures::WriteFile;
using hobrin_fixtures::Caller;
using hobrin_fixtures::Installation;
using hobrin_fixtures::StandardDoorSys;
using hobrin_fixtures::User;

constexpr const char* kUserList = "C:\\BBS\\user.lst";
constexpr const char* kHistory = "C:\\FD\\inbound.his";
constexpr const char* kLastCall = "C:\\FD\\lastcall.fd";

std::int64_t EpochOf(int y, int mo, int d, int h, int mi, int s) {
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  return ::timegm(&tm);
}

// Two mailer calls before the BBS's first, behind the header record.
Installation Node(const Caller& caller = {}, std::vector<User> users = {{0, 0}, {120, 250.5}}) {
  Installation installation;
  installation.users = std::move(users);
  installation.door_sys = StandardDoorSys(caller);
  installation.history.push_back(hobrin_fixtures::MailCallRecord({}));
  hobrin_fixtures::MailCall second;
  second.system = "Second hub";
  installation.history.push_back(hobrin_fixtures::MailCallRecord(second));
  hobrin::LastCallBlock before;
  before.CallerName = "Second hub";
  before.CallTime = 762000000;
  installation.last_call = before;
  installation.last_call_records = 2;
  return installation;
}

TEST_F(HobrinRun, RemoteCallIsAddedAtLogonAndCorrectedAtLogoff) {
  Install(Node());
  const std::string lastcall_before = Read(kLastCall);
  const std::string history_before = Read(kHistory);
  const std::int64_t on = EpochOf(1994, 3, 7, 9, 5, 3);
  const auto t_on = static_cast<std::uint16_t>(on & 0xFFFF);

  const auto logon = Logon("1994-03-07 09:05:03");
  ASSERT_EQ(logon.exit_code, 0) << logon.out << logon.err;
  EXPECT_EQ(logon.out, "Hobrin Ver. 1.0\n"
                       "Adding : JOHN SMITH (User #1)\n"
                       "From   : Portland, OR\n"
                       "Date   : 3/7/1994\n"
                       "Time   : 9:5:3\n"
                       "To FrontDoor Inbound History Log.\n");
  EXPECT_EQ(ReadFile(dir / "node" / "bbs1.inf"), std::to_string(t_on) + "\r\n122880\r\n256512\r\n3\r\n");

  ASSERT_EQ(HistoryCount(), 4);
  EXPECT_EQ(Read(kHistory).substr(0, 306), history_before) << "the records before it are kept";
  hobrin::HistoryRecord r = HistoryAt(3);
  EXPECT_EQ(r.Year, 1994);
  EXPECT_EQ(r.Month, 3);
  EXPECT_EQ(r.Day, 7);
  EXPECT_EQ(r.Hour, 9);
  EXPECT_EQ(r.Minute, 5);
  EXPECT_EQ(r.Second, 3);
  EXPECT_EQ(r.Zone, 0);
  EXPECT_EQ(r.PhoneGroupA, 555);
  EXPECT_EQ(r.PhoneGroupB, 1234);
  EXPECT_EQ(r.Point, 0);
  EXPECT_EQ(r.CallerName.view(), "JOHN SMITH (User #1)");
  EXPECT_EQ(r.CallerCity.view(), "Portland, OR");
  EXPECT_EQ(r.OnlineSeconds, static_cast<std::uint16_t>(65536 - t_on)) << "until the logoff corrects it";
  EXPECT_EQ(r.BytesUp, 122880);
  EXPECT_EQ(r.BytesDown, 256512);
  EXPECT_EQ(r.Cost, 0);

  hobrin::LastCallBlock b = LastCall();
  EXPECT_EQ(b.CallerName.view(), "JOHN SMITH (User #1)");
  EXPECT_EQ(b.CallerCity.view(), "Portland, OR");
  EXPECT_EQ(b.Unused72, 0);
  EXPECT_EQ(b.PhoneGroupA, 555);
  EXPECT_EQ(b.PhoneGroupB, 1234);
  EXPECT_EQ(b.Unused78, 0);
  EXPECT_EQ(b.CallTime, on);
  EXPECT_EQ(Read(kLastCall).substr(84), lastcall_before.substr(84)) << "the mailer's part and record 1 are kept";

  // The caller moved files; the BBS updated the totals.
  WriteFile(Host(kUserList), hobrin_fixtures::UserListBytes({{0, 0}, {182.5, 1274.5}}));
  const std::int64_t off = on + 1060;
  const auto logoff = Logoff(UtcText(off));
  ASSERT_EQ(logoff.exit_code, 0) << logoff.out << logoff.err;
  EXPECT_EQ(logoff.out, "Hobrin Ver. 1.0\nCorrecting Online Time & U/L D/L Bytes In History Log\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "node" / "bbs1.inf"));
  ASSERT_EQ(HistoryCount(), 4);
  r = HistoryAt(3);
  EXPECT_EQ(r.Hour, 9);
  EXPECT_EQ(r.Minute, 22);
  EXPECT_EQ(r.Second, 43) << "stamped with the logoff's time";
  EXPECT_EQ(r.OnlineSeconds, 1060);
  EXPECT_EQ(r.BytesUp, 186880 - 122880);
  EXPECT_EQ(r.BytesDown, 1305088 - 256512);
  EXPECT_EQ(r.CallerName.view(), "JOHN SMITH (User #1)");
  EXPECT_EQ(LastCall().CallTime, off);
  EXPECT_EQ(Read(kLastCall).substr(84), lastcall_before.substr(84));
}

TEST_F(HobrinRun, LocalCallLeavesFrontDoorsFilesUntouched) {
  Caller local;
  local.speed = "0";
  Install(Node(local));
  const std::string history = Read(kHistory), lastcall = Read(kLastCall);
  const auto logon = Logon("1994-03-07 09:05:03");
  ASSERT_EQ(logon.exit_code, 0) << logon.err;
  EXPECT_EQ(logon.out, "Hobrin Ver. 1.0\n");
  const std::int64_t on = EpochOf(1994, 3, 7, 9, 5, 3);
  EXPECT_EQ(ReadFile(dir / "node" / "bbs1.inf"), std::to_string(on & 0xFFFF) + "\r\n122880\r\n256512\r\n3\r\n");
  const auto logoff = Logoff("1994-03-07 10:00:00");
  ASSERT_EQ(logoff.exit_code, 0) << logoff.err;
  EXPECT_EQ(logoff.out, "Hobrin Ver. 1.0\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "node" / "bbs1.inf"));
  EXPECT_EQ(Read(kHistory), history);
  EXPECT_EQ(Read(kLastCall), lastcall);
}

TEST_F(HobrinRun, ADropFileNameOtherThanDoorSysReadsNoCallerData) {
  Install(Node());
  hobrin::SettingsBlock settings = hobrin_fixtures::ReadExecutableSettings(program);
  settings.DropFileName = "DOOR.SYS";
  hobrin_fixtures::StoreExecutableSettings(program, settings);
  const std::string history = Read(kHistory), lastcall = Read(kLastCall);
  const auto logon = Logon("1994-03-07 09:05:03");
  ASSERT_EQ(logon.exit_code, 0) << logon.err;
  EXPECT_EQ(logon.out, "Hobrin Ver. 1.0\n");
  EXPECT_EQ(ReadFile(dir / "node" / "bbs1.inf"), "") << "the state file stays empty";
  const auto logoff = Logoff("1994-03-07 10:00:00");
  ASSERT_EQ(logoff.exit_code, 0) << logoff.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "node" / "bbs1.inf"));
  EXPECT_EQ(Read(kHistory), history);
  EXPECT_EQ(Read(kLastCall), lastcall);
}

TEST_F(HobrinRun, EmptyNodeTextUsesBbsInfAndEmptyHistoryStartsAtRecordZero) {
  Installation installation = Node();
  installation.history_header = false;
  installation.history.clear();
  Install(installation);
  const auto logon = RunAt("1994-03-07 09:05:03", {"/O"});
  ASSERT_EQ(logon.exit_code, 0) << logon.err;
  const std::string state = ReadFile(dir / "node" / "bbs.inf");
  EXPECT_TRUE(state.ends_with("\r\n0\r\n"));
  ASSERT_EQ(HistoryCount(), 1);
  EXPECT_EQ(HistoryAt(0).CallerName.view(), "JOHN SMITH (User #1)");
  const auto logoff = RunAt("1994-03-07 09:06:03", {});
  ASSERT_EQ(logoff.exit_code, 0) << logoff.err;
  EXPECT_EQ(HistoryAt(0).OnlineSeconds, 60);
  EXPECT_FALSE(std::filesystem::exists(dir / "node" / "bbs.inf"));
}

// Online time and bytes moved, as the logoff corrects them.
struct CallCase {
  const char* what;
  std::int64_t logon_utc, logoff_utc;
  User at_logon, at_logoff;
  std::uint16_t online_seconds;
  std::int32_t bytes_up, bytes_down;
};

class CallCorrection : public HobrinRun, public ::testing::WithParamInterface<CallCase> {};

TEST_P(CallCorrection, LogoffWritesTheCallsOwnFigures) {
  const CallCase& c = GetParam();
  Install(Node({}, {{0, 0}, c.at_logon}));
  ASSERT_EQ(Logon(UtcText(c.logon_utc)).exit_code, 0);
  WriteFile(Host(kUserList), hobrin_fixtures::UserListBytes({{0, 0}, c.at_logoff}));
  const auto r = Logoff(UtcText(c.logoff_utc));
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const hobrin::HistoryRecord rec = HistoryAt(3);
  EXPECT_EQ(rec.OnlineSeconds, c.online_seconds);
  EXPECT_EQ(rec.BytesUp, c.bytes_up);
  EXPECT_EQ(rec.BytesDown, c.bytes_down);
}

// 762117608 has the low 16 bits 65000.
INSTANTIATE_TEST_SUITE_P(
    Calls, CallCorrection,
    ::testing::Values(
        CallCase{"wraps_the_16_bit_seconds", 762117608, 762117608 + 1000, {1, 1}, {1, 1}, 1000, 0, 0},
        CallCase{"longer_than_65536_seconds", 762117608, 762117608 + 70000, {1, 1}, {1, 1}, 4464, 0, 0},
        CallCase{"totals_grow", 763000000, 763000600, {120, 10}, {250, 10.5}, 600, 133120, 512},
        CallCase{"totals_shrink", 763000000, 763000600, {250, 3000}, {120, 1}, 600, -133120, -3070976},
        CallCase{"halves_round_away_from_zero", 763000000, 763000001, {0.00048828125, 0}, {0.00146484375, 0}, 1, 1, 0}),
    [](const auto& p) { return std::string(p.param.what); });

TEST_F(HobrinRun, HalfKilobytesAreWrittenAsWholeBytesInTheStateFile) {
  Install(Node({}, {{0, 0}, {1.5, 0.00048828125}}));
  ASSERT_EQ(Logon("1994-03-07 09:05:03").exit_code, 0);
  const std::string state = ReadFile(dir / "node" / "bbs1.inf");
  EXPECT_NE(state.find("\r\n1536\r\n1\r\n3\r\n"), std::string::npos) << state;
}

TEST_F(HobrinRun, OnlyTheFirst84BytesOfLastCallChange) {
  Installation installation = Node();
  installation.last_call_records = 5;
  Install(installation);
  const std::string before = Read(kLastCall);
  ASSERT_EQ(Logon("1994-03-07 09:05:03").exit_code, 0);
  const std::string after = Read(kLastCall);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(84), before.substr(84));
  EXPECT_NE(after.substr(0, 84), before.substr(0, 84));
}

// The whole record count goes into the state file, so a history past 65,535
// records sends the logoff to the logon's own record.
TEST_F(HobrinRun, HistoryOfMoreThan65535RecordsKeepsTheWholeRecordNumber) {
  Installation installation = Node();
  installation.blank_history_records = 70000;
  Install(installation);
  ASSERT_EQ(Logon("1994-03-07 09:05:03").exit_code, 0);
  EXPECT_TRUE(ReadFile(dir / "node" / "bbs1.inf").ends_with("\r\n70003\r\n"));
  const auto r = Logoff("1994-03-07 09:06:03");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(HistoryCount(), 70004);
  EXPECT_EQ(HistoryAt(70003).OnlineSeconds, 60);
  EXPECT_EQ(HistoryAt(70003 - 65536).CallerName.view(), "") << "the record at the low 16 bits is not touched";
}

}  // namespace
