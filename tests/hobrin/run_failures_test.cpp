// Every way a logon or logoff run stops: its error number, and what is left
// on disk.
#include <fcntl.h>
#include <unistd.h>

#include <functional>

#include "hobrin_run.h"
#include "platform/file_lock.h"

namespace {

using fixtures::ReadFile;
using fixtures::WriteFile;
using hobrin_fixtures::Installation;
namespace fs = std::filesystem;

constexpr const char* kHistory = "C:\\FD\\inbound.his";
constexpr const char* kLastCall = "C:\\FD\\lastcall.fd";

enum class StateFile { Absent, Empty, AsBefore };

struct FailureCase {
  const char* what;
  bool logon;  // else a logoff after a complete logon of the same call
  std::function<void(Installation&)> change_installation;
  std::function<void(const hobrin_fixtures::HostLayout& c, const fs::path& node)> change_disk;
  int exit_code;
  StateFile state;
  const char* said = nullptr;  // what the standard-error line must hold, where it matters
};

class RunFailure : public HobrinRun, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(RunFailure, StopsWithItsNumberAndWritesNothingToFrontDoor) {
  const FailureCase& c = GetParam();
  Installation installation;
  installation.users = {{0, 0}, {10, 20}};
  installation.history.push_back(hobrin_fixtures::MailCallRecord({}));
  if (c.change_installation) c.change_installation(installation);
  Install(installation);
  const fs::path node = dir / "node";
  if (!c.logon) {
    ASSERT_EQ(Logon("1994-03-07 09:05:03").exit_code, 0);
  }
  if (c.change_disk) c.change_disk(Layout(), node);
  const std::string history = Exists(kHistory) ? Read(kHistory) : "";
  const std::string lastcall = Exists(kLastCall) ? Read(kLastCall) : "";
  const std::string state = fs::is_regular_file(node / "bbs1.inf") ? ReadFile(node / "bbs1.inf") : "";

  const auto r = c.logon ? Logon("1994-03-07 10:00:00") : Logoff("1994-03-07 10:00:00");
  EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
  char report[32];
  std::snprintf(report, sizeof report, "Runtime error %03d at ", c.exit_code);
  EXPECT_NE(r.out.find(report), std::string::npos) << r.out;
  EXPECT_TRUE(r.out.ends_with(".\n") && !r.out.ends_with(".\r\n")) << "LF, as every line in a log: " << r.out;
  EXPECT_NE(r.err.find("hobrin: "), std::string::npos) << "a plain-language line: " << r.err;
  if (c.said) {
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  if (Exists(kHistory)) {
    EXPECT_EQ(Read(kHistory), history);
  }
  if (Exists(kLastCall)) {
    EXPECT_EQ(Read(kLastCall), lastcall);
  }
  switch (c.state) {
    case StateFile::Absent: EXPECT_FALSE(fs::is_regular_file(node / "bbs1.inf")); break;
    case StateFile::Empty: EXPECT_EQ(ReadFile(node / "bbs1.inf"), ""); break;
    case StateFile::AsBefore: EXPECT_EQ(ReadFile(node / "bbs1.inf"), state); break;
  }
}

using Disk = const hobrin_fixtures::HostLayout&;
void Remove(Disk disk, const char* dos_name) { fs::remove(disk.HostPathOf(dos_name)); }

INSTANTIATE_TEST_SUITE_P(
    Failures, RunFailure,
    ::testing::Values(
        FailureCase{"status_dat_missing", true, nullptr,
                    [](Disk r, const fs::path&) { Remove(r, "C:\\BBS\\status.dat"); }, 2,
                    StateFile::Absent},
        FailureCase{"bbs_directory_missing", true, nullptr,
                    [](Disk r, const fs::path&) { fs::remove_all(r.drive_c / "BBS"); }, 3,
                    StateFile::Absent},
        FailureCase{"status_dat_short", true, nullptr,
                    [](Disk r, const fs::path&) {
                      fs::resize_file(r.HostPathOf("C:\\BBS\\status.dat"), 6252);
                    },
                    100, StateFile::Absent},
        FailureCase{"fd_directory_missing", true, nullptr,
                    [](Disk r, const fs::path&) { fs::remove_all(r.drive_c / "FD"); }, 3, StateFile::Absent},
        FailureCase{"inbound_his_missing", true, nullptr,
                    [](Disk r, const fs::path&) { Remove(r, kHistory); }, 2, StateFile::Absent},
        FailureCase{"lastcall_fd_missing", true, nullptr,
                    [](Disk r, const fs::path&) { Remove(r, kLastCall); }, 2, StateFile::Absent},
        FailureCase{"lastcall_fd_empty", true, [](Installation& s) { s.last_call.reset(); }, nullptr, 100,
                    StateFile::Absent},
        FailureCase{"inbound_his_ends_in_a_partial_record", true, nullptr,
                    [](Disk r, const fs::path&) {
                      const auto p = r.HostPathOf(kHistory);
                      fs::resize_file(p, fs::file_size(p) + 50);
                    },
                    100, StateFile::Empty},
        FailureCase{"door_sys_missing", true, nullptr,
                    [](Disk, const fs::path& node) { fs::remove(node / "door.sys"); }, 2,
                    StateFile::Empty},
        FailureCase{"door_sys_speed_not_a_number", true,
                    [](Installation& s) { s.door_sys->lines[1] = "fast"; }, nullptr, 106, StateFile::Empty},
        FailureCase{"door_sys_speed_beyond_longint", true,
                    [](Installation& s) { s.door_sys->lines[1] = "2147483648"; }, nullptr, 106,
                    StateFile::Empty},
        FailureCase{"user_lst_missing", true, nullptr,
                    [](Disk r, const fs::path&) { Remove(r, "C:\\BBS\\user.lst"); }, 2,
                    StateFile::Empty},
        FailureCase{"user_record_past_the_end", true, [](Installation& s) { s.door_sys->lines[25] = "2"; },
                    nullptr, 100, StateFile::Empty,
                    "cannot read C:\\BBS\\user.lst: user 2 is not in user.lst, which holds 2 users"},
        FailureCase{"user_record_far_past_the_end", true, [](Installation& s) { s.door_sys->lines[25] = "$7FFF"; },
                    nullptr, 100, StateFile::Empty, "user 32767 is not in user.lst, which holds 2 users"},
        FailureCase{"user_record_negative", true, [](Installation& s) { s.door_sys->lines[25] = "-1"; }, nullptr,
                    100, StateFile::Empty, "user -1 is not in user.lst"},
        FailureCase{"user_lst_of_one_user", true, [](Installation& s) { s.users.resize(1); }, nullptr, 100,
                    StateFile::Empty, "user 1 is not in user.lst, which holds 1 user (numbered from 0)"},
        FailureCase{"user_record_cut_short", true, nullptr,
                    [](Disk r, const fs::path&) {
                      const auto p = r.HostPathOf("C:\\BBS\\user.lst");
                      fs::resize_file(p, fs::file_size(p) - 10);
                    },
                    100, StateFile::Empty, "cut short"},
        FailureCase{"state_file_cannot_be_created", true, nullptr,
                    [](Disk, const fs::path& node) { fs::create_directory(node / "bbs1.inf"); }, 5,
                    StateFile::Absent},
        FailureCase{"no_state_file_at_logoff", false, nullptr,
                    [](Disk, const fs::path& node) { fs::remove(node / "bbs1.inf"); }, 2,
                    StateFile::Absent},
        FailureCase{"state_file_line_not_a_number", false, nullptr,
                    [](Disk, const fs::path& node) {
                      WriteFile(node / "bbs1.inf", "1000\r\n10240\r\nmany\r\n2\r\n");
                    },
                    106, StateFile::AsBefore},
        FailureCase{"saved_record_past_the_end", false, nullptr,
                    [](Disk r, const fs::path&) {
                      const auto p = r.HostPathOf(kHistory);
                      fs::resize_file(p, 2 * 102);  // shortened since the logon
                    },
                    100, StateFile::AsBefore}),
    [](const auto& p) { return std::string(p.param.what); });

TEST_F(HobrinRun, LogoffWithoutStateFileShowsOnlyTheBanner) {
  Install({});
  const auto r = Logoff("1994-03-07 10:00:00");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_TRUE(r.out.starts_with("Hobrin Ver. 1.0\nRuntime error 002 at ")) << r.out;
}

// The node text names a file; one that would name a file elsewhere is refused
// before anything is opened or created.
class NodeTextRefused : public HobrinRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(NodeTextRefused, WithError3BeforeAnyFileIsTouched) {
  Install({});
  fs::create_directories(dir / "node" / "sub");
  const std::string history = Read(kHistory);
  for (const bool logon : {true, false}) {
    const auto r = logon ? Logon("1994-03-07 10:00:00", GetParam()) : Logoff("1994-03-07 10:00:00", GetParam());
    EXPECT_EQ(r.exit_code, 3) << GetParam();
    EXPECT_NE(r.out.find("Runtime error 003 at "), std::string::npos);
    EXPECT_NE(r.err.find("node number"), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(dir / "node" / "sub" / "x.inf"));
  EXPECT_EQ(fs::directory_iterator(dir / "node" / "sub"), fs::directory_iterator());
  EXPECT_EQ(Read(kHistory), history);
}

INSTANTIATE_TEST_SUITE_P(Names, NodeTextRefused, ::testing::Values("/sub/x", "\\sub\\x", "C:x", "1/../../x"));

// A run that holds inbound.his (hung, say) holds the others off only for a
// bounded time; then they stop with a clear error.
TEST_F(HobrinRun, AStuckRunHoldsALogonOffOnlyForABoundedWait) {
  Install({});
  const int fd = ::open(Host(kHistory).c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  platform::FileLock held;
  ASSERT_FALSE(held.TryLock(fd, kHistory, std::chrono::milliseconds(0))) << "the test holds the history";
  const std::string history = Read(kHistory);
  // The tests' shorter wait: the bound is what is tested, not its length.
  const auto r = RunAt("1994-03-07 10:00:00", {"/O", "1"}, "", "node", {"BBS_TEST_LOCK_WAIT_MS=300"});
  EXPECT_EQ(r.exit_code, 5);
  EXPECT_NE(r.out.find("Runtime error 005 at "), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("cannot lock"), std::string::npos) << r.err;
  EXPECT_EQ(Read(kHistory), history);
  held.Unlock();
  ::close(fd);
  EXPECT_EQ(Logon("1994-03-07 10:00:00").exit_code, 0) << "once let go, the next run goes through";
}

}  // namespace
