// A power cut at any moment of a call: the file operations of a logon, a
// logoff and a configuration run are recorded, every state a weak file
// system may hold after a crash among them is built, and each is checked as
// FrontDoor and the next calls would find it.
#include <algorithm>
#include <charconv>

#include "hobrin_run.h"
#include "tests/support/crash_states.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CrashState;
using testsupport::DiskFiles;

constexpr const char* kHistory = "C/FD/inbound.his";
constexpr const char* kLastCall = "C/FD/lastcall.fd";
constexpr const char* kState = "node/bbs1.inf";
constexpr std::size_t kRecord = 102;
// Records before the call: the call's record, number 40, starts 16 bytes
// before a 4 KiB page ends, so its append and its correction can land in part.
constexpr std::int64_t kOldRecords = 40;
constexpr const char* kCaller = "JOHN SMITH (User #1)";

// The moments of the calls, and their low 16 bits as the records hold them.
constexpr const char* kLogon1 = "1994-03-07 09:05:03";
constexpr const char* kLogoff1 = "1994-03-07 09:25:03";  // 1200 s later
constexpr const char* kAgain1 = "1994-03-07 09:35:03";   // 1800 s after the logon
constexpr const char* kLogon2 = "1994-03-07 10:00:00";
constexpr const char* kLogoff2 = "1994-03-07 10:01:40";  // 100 s later

hobrin_fixtures::Installation LongHistory() {
  hobrin_fixtures::Installation installation;
  installation.users = {{0, 0}, {120, 250.5}};
  for (int i = 1; i < kOldRecords; ++i) {
    hobrin_fixtures::MailCall call;
    call.system = "Hub " + std::to_string(i);
    call.seconds = static_cast<std::uint16_t>(i);
    installation.history.push_back(hobrin_fixtures::MailCallRecord(call));
  }
  hobrin::LastCallBlock before;
  before.CallerName = "Hub 39";
  installation.last_call = before;
  installation.last_call_records = 2;
  return installation;
}

const std::string& Bytes(const DiskFiles& files, const std::string& name) {
  static const std::string kNone;
  const auto it = files.find(name);
  return it == files.end() ? kNone : *it->second;
}

hobrin::HistoryRecord RecordOf(const std::string& history, std::int64_t n) {
  return common::Decode<hobrin::HistoryRecord>(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(history.data()) + n * static_cast<std::int64_t>(kRecord), kRecord));
}

// The four numbers of a state file, or fewer when it is not whole.
std::vector<std::int64_t> StateNumbers(const std::string& text) {
  std::vector<std::int64_t> numbers;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) break;
    std::int64_t n = 0;
    const auto [p, ec] = std::from_chars(text.data() + at, text.data() + end, n);
    if (ec != std::errc() || p != text.data() + end) break;
    numbers.push_back(n);
    at = end + 2;
  }
  return numbers;
}

std::uint16_t Low16(const char* utc) {
  std::tm tm{};
  ::strptime(utc, "%Y-%m-%d %H:%M:%S", &tm);
  return static_cast<std::uint16_t>(::timegm(&tm) & 0xFFFF);
}

class PowerCut : public HobrinRun {
 protected:
  fixtures::ScratchDir states_dir{fs::temp_directory_path(), "bbs-crash", fixtures::ScratchDir::Enter::kNo};
  fs::path record = dir / "ops.txt";

  void SetUp() override {
    HobrinRun::SetUp();
    if (::testing::Test::IsSkipped()) return;
    Install(LongHistory());
  }

  DiskFiles Disk() const { return testsupport::ReadDiskFiles(dir.path(), {"node/hobrin", "ops.txt"}); }

  // The program in a crash state written out under `root` (its node folder
  // root/node, drive C: root/C).
  testsupport::ProgramResult RunIn(const fs::path& root, const std::string& utc, std::vector<std::string> words) const {
    std::vector<std::string> args = {program.string()};
    args.insert(args.end(), words.begin(), words.end());
    return testsupport::RunProgram(
        {args,
         {"DOSDRIVE_C=" + (root / "C").string(), "LD_PRELOAD=" + testsupport::FakeTimeLibrary(), "FAKETIME=" + utc,
          "ASAN_OPTIONS=verify_asan_link_order=0", "TZ=UTC"},
         {},
         "",
         root / "node"});
  }

  // The run of `words` at `utc` with its operations recorded; the states a
  // crash during it may leave.
  std::vector<CrashState> RecordedRun(const std::string& utc, std::vector<std::string> words, DiskFiles& before,
                                      DiskFiles& after) {
    before = Disk();
    std::vector<std::string> env = testsupport::OpRecordEnvironment(record);
    const auto run = RunAt(utc, std::move(words), "", "node", env);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    after = Disk();
    const auto ops = testsupport::ReadOpRecord(record);
    EXPECT_FALSE(ops.empty()) << "nothing was recorded";
    return testsupport::CrashStates(dir.path(), before, ops);
  }

  // What the first kOldRecords records must still be, and at most one more.
  static void ExpectOldRecordsKept(const std::string& history, const std::string& old) {
    EXPECT_EQ(history.substr(0, old.size()), old) << "the records before the call changed";
    EXPECT_LE(history.size(), old.size() + kRecord) << "more than one record was added";
  }

  // The next calls on a crash state: the first node's logoff when its state
  // file is there (at `again`), then a whole call on node 2. Each must work,
  // and leave only whole records: the old ones, the first call's (whether
  // its logon had reached the disk or not), and node 2's with its figures.
  void ExpectNextCallsWork(const CrashState& s, std::size_t index, const std::string& old_history, const char* again,
                           std::uint16_t first_logon) {
    const fs::path root = states_dir / ("state-" + std::to_string(index));
    testsupport::WriteDiskFiles(root, s.files);
    // An empty state file is a logon that had not finished: it names no
    // record, and its logoff refuses it, writing nothing.
    const bool state_there = s.files.count(kState) != 0 && !Bytes(s.files, kState).empty();
    const std::size_t torn = Bytes(s.files, kHistory).size() % kRecord;
    std::string first_err;  // of the first run after the crash
    if (s.files.count(kState) != 0) {
      const auto off = RunIn(root, again, {"1"});
      first_err = off.err;
      EXPECT_EQ(off.exit_code, state_there ? 0 : 106)
          << "the first node's logoff after the crash: " << off.out << off.err;
      if (!state_there) {
        const std::string& crashed = Bytes(s.files, kHistory);
        EXPECT_EQ(fixtures::ReadFile(root / kHistory), crashed.substr(0, crashed.size() - torn));
      }
    }
    const auto on2 = RunIn(root, kLogon2, {"/O", "2"});
    EXPECT_EQ(on2.exit_code, 0) << "the next logon: " << on2.out << on2.err;
    if (first_err.empty()) first_err = on2.err;
    if (torn != 0) {
      // The run that mended it says what it cut, and why.
      EXPECT_NE(first_err.find("cut " + std::to_string(torn) +
                               " bytes off the end of C:\\FD\\inbound.his: they were the start of record 40, which "
                               "a logon of this program was appending when the machine stopped"),
                std::string::npos)
          << first_err;
    }
    const auto off2 = RunIn(root, kLogoff2, {"2"});
    EXPECT_EQ(off2.exit_code, 0) << "the next logoff: " << off2.out << off2.err;

    const std::string history = fixtures::ReadFile(root / kHistory);
    ASSERT_EQ(history.size() % kRecord, 0u) << "inbound.his ends in a partial record";
    EXPECT_EQ(history.substr(0, old_history.size()), old_history) << "the records before the call changed";
    const std::int64_t count = static_cast<std::int64_t>(history.size() / kRecord);
    ASSERT_TRUE(count == kOldRecords + 1 || count == kOldRecords + 2) << count << " records";
    const hobrin::HistoryRecord last = RecordOf(history, count - 1);
    EXPECT_EQ(last.CallerName.view(), kCaller);
    EXPECT_EQ(last.OnlineSeconds, 100) << "node 2's call is not the last record, corrected";
    if (count == kOldRecords + 2) {
      const hobrin::HistoryRecord first = RecordOf(history, kOldRecords);
      EXPECT_EQ(first.CallerName.view(), kCaller) << "the first call's record is another's";
      if (state_there) {
        EXPECT_EQ(first.OnlineSeconds, static_cast<std::uint16_t>(Low16(again) - first_logon))
            << "the first node's logoff did not correct its record";
      }
    }
  }
};

// The first logon of an installation makes the note's file; every later one
// writes into it.
class PowerCutDuringALogon : public PowerCut, public ::testing::WithParamInterface<bool> {};

TEST_P(PowerCutDuringALogon, LosesNoCallAndTheNextCallsWork) {
  if (GetParam()) fixtures::WriteFile(Host("C:\\FD\\hobrin.int"), "");
  DiskFiles before, after;
  const auto states = RecordedRun(kLogon1, {"/O", "1"}, before, after);
  const std::string& old_history = Bytes(before, kHistory);
  ASSERT_EQ(old_history.size(), kOldRecords * kRecord);
  // Among them, the append cut short: the moment no sync can prevent.
  EXPECT_TRUE(std::any_of(states.begin(), states.end(),
                          [](const CrashState& s) { return Bytes(s.files, kHistory).size() % kRecord != 0; }));
  for (std::size_t i = 0; i < states.size(); ++i) {
    const CrashState& s = states[i];
    SCOPED_TRACE("crash after " + std::to_string(s.ops_done) + " operations; " + s.how);
    const std::string& history = Bytes(s.files, kHistory);
    ExpectOldRecordsKept(history, old_history);
    const std::string& last_call = Bytes(s.files, kLastCall);
    EXPECT_TRUE(last_call == Bytes(before, kLastCall) || last_call == Bytes(after, kLastCall))
        << "lastcall.fd is neither the old first record nor the new one";
    if (s.files.count(kState) && !Bytes(s.files, kState).empty()) {
      const std::vector<std::int64_t> numbers = StateNumbers(Bytes(s.files, kState));
      EXPECT_EQ(numbers.size(), 4u) << "the state file is there but neither empty nor whole";
      if (numbers.size() == 4) {
        EXPECT_EQ(numbers[3], kOldRecords);
        const bool on_disk = history.size() >= (kOldRecords + 1) * kRecord;
        EXPECT_TRUE(on_disk) << "the state file names record " << numbers[3] << ", which is not on disk";
        if (on_disk) {
          EXPECT_EQ(RecordOf(history, numbers[3]).CallerName.view(), kCaller);
        }
      }
    }
    ExpectNextCallsWork(s, i, old_history, kAgain1, Low16(kLogon1));
  }
}

INSTANTIATE_TEST_SUITE_P(Notes, PowerCutDuringALogon, ::testing::Bool(),
                         [](const auto& p) { return p.param ? "the_note_made_before" : "the_first_note"; });

TEST_F(PowerCut, DuringALogoffLeavesTheCallCorrectedOrCorrectable) {
  const auto logon = Logon(kLogon1);
  ASSERT_EQ(logon.exit_code, 0) << logon.out << logon.err;
  const std::string logged_on = Read("C:\\FD\\inbound.his");
  const std::string old_history = logged_on.substr(0, kOldRecords * kRecord);
  DiskFiles before, after;
  const auto states = RecordedRun(kLogoff1, {"1"}, before, after);
  const std::string corrected = Bytes(after, kHistory).substr(kOldRecords * kRecord);
  ASSERT_EQ(RecordOf(Bytes(after, kHistory), kOldRecords).OnlineSeconds, 1200);
  ASSERT_FALSE(states.empty());
  for (std::size_t i = 0; i < states.size(); ++i) {
    const CrashState& s = states[i];
    SCOPED_TRACE("crash after " + std::to_string(s.ops_done) + " operations; " + s.how);
    const std::string& history = Bytes(s.files, kHistory);
    ExpectOldRecordsKept(history, old_history);
    EXPECT_EQ(history.size(), logged_on.size()) << "the logoff changed the history's length";
    const std::string& last_call = Bytes(s.files, kLastCall);
    EXPECT_TRUE(last_call == Bytes(before, kLastCall) || last_call == Bytes(after, kLastCall))
        << "lastcall.fd is neither the old first record nor the new one";
    if (s.files.count(kState)) {
      EXPECT_EQ(Bytes(s.files, kState), Bytes(before, kState)) << "the state file changed";
    } else {
      // Nothing can mend the call any more: it must be complete.
      EXPECT_EQ(history.substr(kOldRecords * kRecord), corrected) << "the state file is gone before the correction";
      EXPECT_EQ(last_call, Bytes(after, kLastCall)) << "the state file is gone before lastcall.fd holds the call";
    }
    ExpectNextCallsWork(s, i, old_history, kAgain1, Low16(kLogon1));
  }
}

TEST_F(PowerCut, DuringConfigurationLeavesTheOldProgramOrTheNew) {
  const fs::path exe = fs::canonical(program);
  const std::string old_program = fixtures::ReadFile(exe);
  const DiskFiles before = testsupport::ReadDiskFiles(dir / "node");
  const auto run = RunAt(kLogon1, {"/C"}, "D:\\MAIL\\\nE:\\BBS\\\n", "node", testsupport::OpRecordEnvironment(record));
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  const std::string new_program = fixtures::ReadFile(exe);
  ASSERT_NE(new_program, old_program);
  const auto states = testsupport::CrashStates(dir / "node", before, testsupport::ReadOpRecord(record));
  ASSERT_GT(states.size(), 1u);
  for (const CrashState& s : states) {
    SCOPED_TRACE("crash after " + std::to_string(s.ops_done) + " operations; " + s.how);
    const std::string& now = Bytes(s.files, "hobrin");
    // Byte for byte the program that ran before or the one /C wrote, both of
    // which run: nothing else is needed to start.
    EXPECT_TRUE(now == old_program || now == new_program)
        << "the program file is neither the old one nor the new one (" << now.size() << " bytes)";
  }
}

}  // namespace
