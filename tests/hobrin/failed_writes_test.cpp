// Host calls made to fail part-way through a run (see tests/support/
// fault_inject): each row says which call fails, after how much, with which
// errno, and what every file holds afterwards. FrontDoor's files must always
// hold whole records with the old ones intact, and the program file must stay
// byte for byte as it was, with nothing left beside it. Where it matters, the
// node's next run shows that what was left is safe to go on from.
#include <algorithm>
#include <ctime>

#include "hobrin_run.h"
#include "tests/support/fault_injection.h"

namespace {

using fixtures::ReadFile;
using testsupport::HostFault;
namespace fs = std::filesystem;

constexpr const char* kHistory = "C:\\FD\\inbound.his";
constexpr const char* kLastCall = "C:\\FD\\lastcall.fd";
constexpr const char* kLogonAt = "1994-03-07 09:05:03";
constexpr const char* kRunAt = "1994-03-07 10:00:00";  // the faulty run

enum class Step { Logon, LogoffAfterLogon, Configure };

enum class History {
  AsBefore,
  OneMoreRecord,     // the logon's record appended whole
  Corrected,         // the logoff's record rewritten whole, the others as before
  PartOfTheNew,      // record 2's first `mixed` bytes new, the rest as before
  CutPartialRecord,  // the old records and `mixed` bytes of the new one
};
enum class LastCall { AsBefore, PartOfTheNew };
enum class State { Empty, Complete, AsBefore };

struct FaultRow {
  const char* what;
  Step run;
  std::vector<HostFault> faults;
  int exit_code;
  const char* said;  // what the standard-error line must hold
  History history = History::AsBefore;
  LastCall last_call = LastCall::AsBefore;
  State state = State::AsBefore;
  long long mixed = 0;
  Step next = Step::Configure;  // the node's next run; Configure: none
  int next_exit = 0;
  const char* not_said = nullptr;  // what the standard-error line must not claim
};

void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.what; }

// The state file a logon at kRunAt writes for the fixture's caller (user 1,
// no transfers) with the header and one mailer call before it.
std::string StateTextAtRun() {
  std::tm tm{};
  tm.tm_year = 94;
  tm.tm_mon = 2;
  tm.tm_mday = 7;
  tm.tm_hour = 10;
  return std::to_string(::timegm(&tm) & 0xFFFF) + "\r\n0\r\n0\r\n2\r\n";
}

class FailedWrite : public HobrinRun, public ::testing::WithParamInterface<FaultRow> {
 protected:
  fs::path State() const { return dir / "node" / "bbs1.inf"; }
  std::string StateBytes() const { return fs::is_regular_file(State()) ? ReadFile(State()) : "<none>"; }
  testsupport::ProgramResult Start(Step run, const std::vector<HostFault>& faults) const {
    const auto env = faults.empty() ? std::vector<std::string>{} : testsupport::FaultEnvironment(faults);
    switch (run) {
      case Step::Logon: return RunAt(kRunAt, {"/O", "1"}, "", "node", env);
      case Step::LogoffAfterLogon: return RunAt(kRunAt, {"1"}, "", "node", env);
      case Step::Configure: break;
    }
    return RunAt(kRunAt, {"/C"}, "d:\\fd\nd:\\bbs\n", "node", env);
  }
};

TEST_P(FailedWrite, LeavesWholeRecordsAndAProgramFileAsItWas) {
  const FaultRow& row = GetParam();
  hobrin_fixtures::Installation installation;
  installation.history.push_back(hobrin_fixtures::MailCallRecord({}));
  Install(installation);
  if (row.run == Step::LogoffAfterLogon) {
    const auto logon = Logon(kLogonAt);
    ASSERT_EQ(logon.exit_code, 0) << logon.err;
  }
  const std::string history = Read(kHistory), lastcall = Read(kLastCall), state = StateBytes();
  const std::string exe = ReadFile(program);

  const auto r = Start(row.run, row.faults);
  EXPECT_EQ(r.exit_code, row.exit_code) << r.out << r.err;
  char report[32];
  std::snprintf(report, sizeof report, "Runtime error %03d at ", row.exit_code);
  EXPECT_NE(r.out.find(report), std::string::npos) << r.out;
  EXPECT_TRUE(r.out.ends_with(".\n")) << r.out;  // LF off a terminal
  EXPECT_TRUE(r.err.starts_with("hobrin: ")) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
  EXPECT_NE(r.err.find(row.said), std::string::npos) << r.err;
  if (row.not_said) {
    EXPECT_EQ(r.err.find(row.not_said), std::string::npos) << r.err;
  }

  // The program file, and nothing beside it but the node's own files.
  EXPECT_TRUE(ReadFile(program) == exe) << "the program file changed";
  for (const auto& e : fs::directory_iterator(dir / "node")) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "hobrin" || name == "door.sys" || name == "bbs1.inf") << "left beside it: " << name;
  }

  const std::string history_after = Read(kHistory);
  if (row.history != History::CutPartialRecord) {
    EXPECT_EQ(history_after.size() % 102, 0u) << "inbound.his holds whole records";
  }
  EXPECT_EQ(history_after.substr(0, 2 * 102), history.substr(0, 2 * 102)) << "the mailer's records are kept";
  switch (row.history) {
    case History::AsBefore: EXPECT_EQ(history_after, history); break;
    case History::OneMoreRecord:
      EXPECT_EQ(history_after.size(), history.size() + 102);
      EXPECT_EQ(HistoryAt(2).CallerName.view(), "JOHN SMITH (User #1)");
      break;
    case History::Corrected:
      EXPECT_EQ(history_after.size(), history.size());
      EXPECT_NE(history_after.substr(204), history.substr(204));
      EXPECT_EQ(HistoryAt(2).OnlineSeconds, 3297) << "09:05:03 to 10:00:00";
      break;
    case History::PartOfTheNew:
      EXPECT_EQ(history_after.size(), history.size());
      EXPECT_EQ(history_after.substr(204 + row.mixed), history.substr(204 + row.mixed));
      break;
    case History::CutPartialRecord:
      EXPECT_EQ(history_after.size(), history.size() + row.mixed);
      EXPECT_EQ(history_after.substr(0, history.size()), history);
      break;
  }

  const std::string lastcall_after = Read(kLastCall);
  EXPECT_EQ(lastcall_after.size(), lastcall.size());
  if (row.last_call == LastCall::AsBefore) {
    EXPECT_EQ(lastcall_after, lastcall);
  } else {
    EXPECT_EQ(lastcall_after.substr(row.mixed), lastcall.substr(row.mixed));
  }

  const std::string state_after = StateBytes();
  switch (row.state) {
    case State::Empty: EXPECT_EQ(state_after, ""); break;
    case State::Complete: EXPECT_EQ(state_after, StateTextAtRun()); break;
    case State::AsBefore: EXPECT_EQ(state_after, state); break;
  }

  if (row.next == Step::Configure) return;
  const auto next = Start(row.next, {});
  EXPECT_EQ(next.exit_code, row.next_exit) << "the node's next run: " << next.out << next.err;
  if (row.history == History::CutPartialRecord && row.next_exit == 0) {
    // The part this program wrote, which it noted, is its own to cut off.
    EXPECT_NE(next.err.find("cut " + std::to_string(row.mixed) + " bytes off the end of C:\\FD\\inbound.his"),
              std::string::npos)
        << next.err;
  }
  if (row.history != History::CutPartialRecord) {
    EXPECT_EQ(Read(kHistory).size() % 102, 0u);
  }
  EXPECT_EQ(Read(kHistory).substr(0, 2 * 102), history.substr(0, 2 * 102));
  if (row.next == Step::Logon && row.next_exit == 0) {
    // The node's new call is record 2, right after the mailer's, and its
    // state names it.
    EXPECT_EQ(Read(kHistory).size(), history.size() + 102);
    EXPECT_EQ(HistoryAt(2).CallerName.view(), "JOHN SMITH (User #1)");
    EXPECT_EQ(StateBytes(), StateTextAtRun());
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rows, FailedWrite,
    ::testing::Values(
        // The logon's append.
        FaultRow{"append_cut_short_by_a_full_disk", Step::Logon, {{"write", "inbound.his", 50, "ENOSPC"}}, 101,
                 "cannot write C:\\FD\\inbound.his: No space left on device after 50 of 102 bytes; the file was "
                 "cut back to its 2 whole records",
                 History::AsBefore, LastCall::AsBefore, State::Empty, 0, Step::LogoffAfterLogon, 106},
        FaultRow{"append_refused_at_once", Step::Logon, {{"write", "inbound.his", 0, "EIO"}}, 101,
                 "Input/output error; the file was cut back", History::AsBefore, LastCall::AsBefore, State::Empty},
        FaultRow{"append_taking_no_bytes", Step::Logon, {{"write", "inbound.his", 0, "zero"}}, 101,
                 "the host took no bytes", History::AsBefore, LastCall::AsBefore, State::Empty},
        FaultRow{"append_taking_no_bytes_after_some", Step::Logon, {{"write", "inbound.his", 70, "zero"}}, 101,
                 "the host took no bytes (disk full) after 70 of 102 bytes", History::AsBefore, LastCall::AsBefore,
                 State::Empty},
        FaultRow{"append_interrupted_for_ever", Step::Logon, {{"write", "inbound.his", 0, "EINTR"}}, 101,
                 "Interrupted system call", History::AsBefore, LastCall::AsBefore, State::Empty},
        FaultRow{"append_cut_short_and_the_cut_back_failing", Step::Logon,
                 {{"write", "inbound.his", 50, "ENOSPC"}, {"ftruncate", "inbound.his", 0, "EIO"}}, 101,
                 "cutting the partial record off failed as well (Input/output error)", History::CutPartialRecord,
                 LastCall::AsBefore, State::Empty, 50, Step::Logon, 0},
        // The logon's state file, written once the record is.
        // A failed run takes its appended record back: FrontDoor's files as before.
        FaultRow{"state_file_not_written", Step::Logon, {{"write", "bbs1.inf", 0, "ENOSPC"}}, 101,
                 "cannot write bbs1.inf: No space left on device; the record appended to C:\\FD\\inbound.his was "
                 "cut off again, so FrontDoor's files are as they were",
                 History::AsBefore, LastCall::AsBefore, State::Empty, 0, Step::LogoffAfterLogon, 106},
        FaultRow{"state_file_cut_in_its_last_line", Step::Logon,
                 {{"write", "bbs1.inf", static_cast<long long>(StateTextAtRun().size()) - 2, "ENOSPC"}}, 101,
                 "was cut off again", History::AsBefore, LastCall::AsBefore, State::Empty, 0,
                 Step::LogoffAfterLogon, 106},
        // The first close is the emptied file's, before anything is written.
        FaultRow{"state_file_not_closed", Step::Logon, {{"close", "bbs1.inf", 1, "EIO"}}, 101,
                 "cannot close bbs1.inf: Input/output error; the record appended", History::AsBefore,
                 LastCall::AsBefore, State::Empty, 0, Step::Logon, 0},
        FaultRow{"state_file_failing_and_the_cut_back_too", Step::Logon,
                 {{"write", "bbs1.inf", 0, "ENOSPC"}, {"ftruncate", "inbound.his", 0, "EIO"}}, 101,
                 "off again failed as well (Input/output error): it stays there", History::OneMoreRecord,
                 LastCall::AsBefore, State::Empty, 0, Step::LogoffAfterLogon, 106},
        // The logon's last-call record: a failed logon takes its appended
        // record back too, and empties the state file first, so that it
        // never names a record that is gone.
        FaultRow{"lastcall_cut_short_at_logon_and_put_back", Step::Logon,
                 {{"write", "lastcall.fd", 30, "ENOSPC", 1}}, 101,
                 "cannot write C:\\FD\\lastcall.fd: No space left on device after 30 of 224 bytes; record 0 was put "
                 "back as it was; bbs1.inf was emptied; the record appended to C:\\FD\\inbound.his was cut off "
                 "again, so FrontDoor's files are as they were",
                 History::AsBefore, LastCall::AsBefore, State::Empty, 0, Step::Logon, 0},
        FaultRow{"lastcall_cut_short_and_not_put_back", Step::Logon, {{"write", "lastcall.fd", 30, "EIO"}}, 101,
                 "putting record 0 back failed as well (Input/output error): it may hold part of the new record; "
                 "bbs1.inf was emptied; the record appended to C:\\FD\\inbound.his was cut off again",
                 History::AsBefore, LastCall::PartOfTheNew, State::Empty, 30, Step::Logon, 0, "as they were"},
        FaultRow{"lastcall_failing_and_the_cut_back_too", Step::Logon,
                 {{"write", "lastcall.fd", 30, "ENOSPC", 1}, {"ftruncate", "inbound.his", 0, "EIO"}}, 101,
                 "bbs1.inf was emptied; cutting the record appended to C:\\FD\\inbound.his off again failed as "
                 "well (Input/output error): it stays there",
                 History::OneMoreRecord, LastCall::AsBefore, State::Empty, 0, Step::LogoffAfterLogon, 106},
        // The record stays while nothing names it, or while the state that
        // still names it is whole.
        FaultRow{"lastcall_failing_and_the_state_not_emptied", Step::Logon,
                 {{"write", "lastcall.fd", 30, "ENOSPC", 1}, {"close", "bbs1.inf", 2, "EIO"}}, 101,
                 "record 0 was put back as it was; emptying bbs1.inf failed as well (Input/output error): the "
                 "logon's record stays in C:\\FD\\inbound.his",
                 History::OneMoreRecord, LastCall::AsBefore, State::Empty, 0, Step::LogoffAfterLogon, 106,
                 "cut off"},
        // The logoff's patch of its record.
        FaultRow{"patch_cut_short_and_put_back", Step::LogoffAfterLogon, {{"write", "inbound.his", 40, "ENOSPC", 1}},
                 101, "record 2 was put back as it was", History::AsBefore, LastCall::AsBefore, State::AsBefore, 0,
                 Step::LogoffAfterLogon, 0},
        FaultRow{"patch_taking_no_bytes", Step::LogoffAfterLogon, {{"write", "inbound.his", 0, "zero", 1}}, 101,
                 "the host took no bytes", History::AsBefore, LastCall::AsBefore, State::AsBefore, 0,
                 Step::LogoffAfterLogon, 0},
        FaultRow{"patch_cut_short_and_not_put_back", Step::LogoffAfterLogon, {{"write", "inbound.his", 40, "EIO"}},
                 101, "putting record 2 back failed as well", History::PartOfTheNew, LastCall::AsBefore,
                 State::AsBefore, 40},
        // The logoff's last-call record: the corrected record holds the
        // call's figures, so it stays, and so does the state file, for the
        // logoff to be run again (it corrects the same record).
        FaultRow{"lastcall_cut_short_at_logoff_and_put_back", Step::LogoffAfterLogon,
                 {{"write", "lastcall.fd", 100, "EIO", 1}}, 101,
                 "record 0 was put back as it was; C:\\FD\\inbound.his keeps the call's corrected record 2, and "
                 "bbs1.inf stays for the logoff to be run again",
                 History::Corrected, LastCall::AsBefore, State::AsBefore, 0, Step::LogoffAfterLogon, 0},
        FaultRow{"lastcall_cut_short_at_logoff_and_not_put_back", Step::LogoffAfterLogon,
                 {{"write", "lastcall.fd", 100, "EIO"}}, 101,
                 "putting record 0 back failed as well (Input/output error): it may hold part of the new record; "
                 "C:\\FD\\inbound.his keeps the call's corrected record 2, and bbs1.inf stays",
                 History::Corrected, LastCall::PartOfTheNew, State::AsBefore, 100, Step::LogoffAfterLogon, 0},
        // Configuration mode's replacement of the program file.
        FaultRow{"copy_cut_short_by_a_full_disk", Step::Configure, {{"write", "node/hobrin.", 4096, "ENOSPC"}}, 101,
                 "No space left on device; the paths are not stored"},
        FaultRow{"copy_taking_no_bytes", Step::Configure, {{"write", "node/hobrin.", 0, "zero"}}, 101,
                 "; the paths are not stored"},
        FaultRow{"copy_not_synced", Step::Configure, {{"fsync", "node/hobrin.", 0, "EIO"}}, 101,
                 "Input/output error; the paths are not stored"},
        FaultRow{"copy_not_closed", Step::Configure, {{"close", "node/hobrin.", 0, "EIO"}}, 101,
                 "Input/output error; the paths are not stored"},
        FaultRow{"rename_refused", Step::Configure, {{"rename", "node/hobrin.", 0, "EXDEV"}}, 101,
                 "Invalid cross-device link; the paths are not stored"},
        FaultRow{"rename_failing", Step::Configure, {{"rename", "node/hobrin.", 0, "EIO"}}, 101,
                 "Input/output error; the paths are not stored"}),
    [](const auto& p) { return std::string(p.param.what); });
// clang-format on

}  // namespace
