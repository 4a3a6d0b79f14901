// A logon that failed after it had created the node's state file, followed by
// that caller's logoff: the logoff must not take the file's missing numbers
// for record 0 (the mailer's header) and the caller's whole totals.
#include <algorithm>

#include "hobrin_run.h"

namespace {

using fixtures::ReadFile;
using fixtures::WriteFile;
using hobrin_fixtures::Installation;
namespace fs = std::filesystem;

constexpr const char* kHistory = "C:\\FD\\inbound.his";
constexpr const char* kLastCall = "C:\\FD\\lastcall.fd";

class FailedLogon : public HobrinRun {
 protected:
  fs::path State() const { return dir / "node" / "bbs1.inf"; }
  void UseDropFile(const std::string& name) {
    hobrin::SettingsBlock block = hobrin_fixtures::ReadExecutableSettings(program);
    block.DropFileName = name;
    hobrin_fixtures::StoreExecutableSettings(program, block);
  }
  Installation Node() const {
    Installation installation;
    installation.users = {{0, 0}, {0, 0}, {300, 400}};
    hobrin_fixtures::Caller caller;
    caller.name = "MARTA KOWALCZYK";
    caller.user_number = "2";
    installation.door_sys = hobrin_fixtures::StandardDoorSys(caller);
    installation.history.push_back(hobrin_fixtures::MailCallRecord({}));
    return installation;
  }
};

TEST_F(FailedLogon, ItsLogoffStopsWith106AndLeavesFrontDoorAndTheStateFileAlone) {
  Installation installation = Node();
  installation.door_sys->lines[1] = "fast";  // the speed line: error 106 at logon
  Install(installation);
  const std::string history = Read(kHistory), lastcall = Read(kLastCall);
  ASSERT_EQ(HistoryAt(0).CallerName.view(), "-- inbound history --");

  const auto logon = Logon("1994-03-07 10:00:00");
  ASSERT_EQ(logon.exit_code, 106) << logon.out << logon.err;
  ASSERT_EQ(ReadFile(State()), "") << "the logon created the state file before it failed";
  ASSERT_EQ(Read(kHistory), history);

  // The BBS writes a good door.sys for the logoff; the state file is still
  // the failed logon's.
  Install(Node());
  const auto logoff = Logoff("1994-03-07 10:20:00");
  EXPECT_EQ(logoff.exit_code, 106) << logoff.out << logoff.err;
  EXPECT_TRUE(logoff.out.starts_with("Hobrin Ver. 1.0\nRuntime error 106 at ")) << logoff.out;
  EXPECT_TRUE(logoff.err.starts_with("hobrin: invalid number in bbs1.inf: it ends before its fourth number"))
      << logoff.err;
  EXPECT_EQ(std::count(logoff.err.begin(), logoff.err.end(), '\n'), 1) << logoff.err;
  EXPECT_EQ(Read(kHistory), history);
  EXPECT_EQ(HistoryAt(0).CallerName.view(), "-- inbound history --");
  EXPECT_EQ(Read(kLastCall), lastcall);
  ASSERT_TRUE(fs::is_regular_file(State()));
  EXPECT_EQ(ReadFile(State()), "");

  // The node's next call goes through as any other.
  ASSERT_EQ(Logon("1994-03-07 11:00:00").exit_code, 0);
  ASSERT_EQ(Logoff("1994-03-07 11:30:00").exit_code, 0);
  ASSERT_EQ(HistoryCount(), 3);
  EXPECT_EQ(Read(kHistory).substr(0, 204), history);
  EXPECT_EQ(HistoryAt(2).CallerName.view(), "MARTA KOWALCZYK (User #2)");
  EXPECT_EQ(HistoryAt(2).OnlineSeconds, 1800);
  EXPECT_FALSE(fs::exists(State()));
}

// What a logon leaves when it stops part-way, and a hand-cut file: each
// lacks a number or ends inside its last one.
class IncompleteStateFile : public FailedLogon, public ::testing::WithParamInterface<const char*> {};

TEST_P(IncompleteStateFile, IsRefusedByALogoffWithCallerData) {
  Install(Node());
  WriteFile(State(), GetParam());
  const std::string history = Read(kHistory), lastcall = Read(kLastCall);
  const auto r = Logoff("1994-03-07 10:20:00");
  EXPECT_EQ(r.exit_code, 106) << r.out << r.err;
  EXPECT_NE(r.err.find("bbs1.inf"), std::string::npos) << r.err;
  EXPECT_EQ(Read(kHistory), history);
  EXPECT_EQ(Read(kLastCall), lastcall);
  EXPECT_EQ(ReadFile(State()), GetParam());
}

INSTANTIATE_TEST_SUITE_P(States, IncompleteStateFile,
                         ::testing::Values("", "1000\r\n", "1000\r\n307200\r\n409600\r\n",
                                           "1000\r\n307200\r\n409600\r\n1", "\r\n\r\n\r\n\r\n"));

// Another drop file name means no caller data: its logon leaves the state
// file empty by design, and the logoff deletes it as always.
TEST_F(FailedLogon, WithoutCallerDataTheEmptyStateFileIsTheNormalCase) {
  UseDropFile("DOOR.SYS");
  Install(Node());
  const std::string history = Read(kHistory), lastcall = Read(kLastCall);
  ASSERT_EQ(Logon("1994-03-07 10:00:00").exit_code, 0);
  ASSERT_EQ(ReadFile(State()), "");
  const auto r = Logoff("1994-03-07 10:20:00");
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_FALSE(fs::exists(State()));
  EXPECT_EQ(Read(kHistory), history);
  EXPECT_EQ(Read(kLastCall), lastcall);
}

}  // namespace
