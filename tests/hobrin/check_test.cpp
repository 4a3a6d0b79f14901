// hobrin --check over node installations with one fault planted each: the
// finding's line (severity, where, what), the exit code, and that the look
// changed and created nothing. The check reads no clock of a call, so it
// runs with the host's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <sstream>

#include "fixtures/hobrin/installation.h"
#include "fixtures/support/tree_snapshot.h"
#include "platform/file_lock.h"
#include "tests/hobrin/hobrin_run.h"
#include "tests/support/run_program.h"
#include "tests/support/text_lines.h"
#include "tests/support/text_transfer_damage.h"
#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using hobrin_fixtures::Installation;

using testsupport::AppendLfsToWholeRecords;
using testsupport::Lines;
using testsupport::PlacedIn;
using testsupport::TransferAsText;

void Append(const fs::path& file, const std::string& bytes) {
  fixtures::WriteFile(file, fixtures::ReadFile(file) + bytes);
}


bool HasLine(const std::string& out, const std::string& start, const std::string& says, const std::string& fix) {
  for (const std::string& line : Lines(out))
    if (line.starts_with(start) && line.find(says) != std::string::npos && line.find(fix) != std::string::npos)
      return true;
  return false;
}

class HobrinCheck : public ::testing::Test {
 protected:
  fixtures::ScratchDir dir;
  fs::path program = dir / "node" / "hobrin";

  void SetUp() override {
    fs::create_directories(dir / "node");
    fs::copy_file(testsupport::BuiltProgram("hobrin"), program);
  }
  hobrin_fixtures::HostLayout Layout() const { return {dir / "node", dir / "C"}; }
  void Install(const Installation& installation) { hobrin_fixtures::WriteInstallation(installation, Layout()); }

  // In the node's folder, drive C: mapped unless `env` says otherwise.
  testsupport::ProgramResult Check(std::vector<std::string> words, std::vector<std::string> env = {},
                                   bool as_nobody = false) const {
    std::vector<std::string> args = {program.string()};
    args.insert(args.end(), words.begin(), words.end());
    bool drive_given = false, tz_given = false;
    for (const auto& e : env) {
      drive_given |= e.rfind("DOSDRIVE_C", 0) == 0;
      tz_given |= e.rfind("TZ=", 0) == 0;
    }
    if (!drive_given) env.push_back("DOSDRIVE_C=" + (dir / "C").string());
    if (!tz_given) env.push_back("TZ=UTC");
    return testsupport::RunProgram({as_nobody ? testsupport::AsNobody(args) : args, env, {}, "", dir / "node"});
  }
  void StoreDropFileName(const std::string& name) const {
    hobrin::SettingsBlock block = hobrin_fixtures::ReadExecutableSettings(program);
    block.DropFileName = name;
    hobrin_fixtures::StoreExecutableSettings(program, block);
  }
};

struct CheckCase {
  const char* what;
  std::function<void(Installation&)> change_installation;
  std::function<void(const fs::path& dir)> change_disk;  // the scratch folder: node/ and C/
  std::vector<std::string> words;
  std::vector<std::string> env;
  int exit_code;
  const char* line_start;  // "error: WHERE" or "warning: WHERE": how the finding's line begins
  const char* says;
  const char* fix = "";
  bool needs_non_root = false;
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }
};

class HobrinCheckFinds : public HobrinCheck, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(HobrinCheckFinds, ItsProblemWithWhereAndWhyAndChangesNothing) {
  const CheckCase& c = GetParam();
  const bool as_nobody = c.needs_non_root && testsupport::RunningAsRoot();
  if (as_nobody && !testsupport::CanRunAsNobody())
    GTEST_SKIP() << "root may open and write any file, and setpriv is missing to run the check as nobody";
  Installation installation;
  installation.users = {{0, 0}, {10, 20}};
  installation.history.push_back(hobrin_fixtures::MailCallRecord({}));
  if (c.change_installation) c.change_installation(installation);
  Install(installation);
  if (as_nobody) testsupport::GiveToNobody(dir.path());
  if (c.change_disk) c.change_disk(dir.path());
  const auto bytes = fixtures::SnapshotTree(dir.path());
  const auto times = fixtures::SnapshotTimes(dir.path());

  std::vector<std::string> env;
  env.reserve(c.env.size());
  for (const std::string& e : c.env) env.push_back(PlacedIn(e, dir.path()));
  const auto r = Check(c.words, env, as_nobody);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
  const std::string says = PlacedIn(c.says, dir.path());
  EXPECT_TRUE(HasLine(r.out, c.line_start, says, PlacedIn(c.fix, dir.path())))
      << "no line \"" << c.line_start << "...\" saying \"" << says << "\" in:\n"
      << r.out;
  const auto lines = Lines(r.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().starts_with("hobrin --check: ")) << "the summary comes last: " << r.out;
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << "no screen cleared, control bytes escaped";
  EXPECT_EQ(fixtures::SnapshotTree(dir.path()), bytes) << "the check created, changed or removed a file";
  EXPECT_EQ(fixtures::SnapshotTimes(dir.path()), times) << "the check touched a file or a folder";
}

const std::vector<std::string> kNode1 = {"--check", "1"};

const CheckCase kCases[] = {
    {"fd_folder_with_nul",
     {},
     [](const fs::path& d) {
       hobrin::SettingsBlock block = hobrin_fixtures::ReadExecutableSettings(d / "node/hobrin");
       block.FdPath = std::string_view("C:\\FD\\\0X\\", 9);
       hobrin_fixtures::StoreExecutableSettings(d / "node/hobrin", block);
     },
     kNode1,
     {},
     1,
     "error: the stored FrontDoor folder (hobrin --settings)",
     "\"C:\\FD\\^@X\\\" holds a NUL byte; no file has such a name: a run stops with Runtime error 3",
     "hobrin /C"},
    // A NUL beside an escape sequence: each is said, neither hides the other.
    {"fd_folder_with_nul_and_escape",
     {},
     [](const fs::path& d) {
       hobrin::SettingsBlock block = hobrin_fixtures::ReadExecutableSettings(d / "node/hobrin");
       block.FdPath = std::string_view("C:\\FD\\\0\x1b[2J\\", 12);
       hobrin_fixtures::StoreExecutableSettings(d / "node/hobrin", block);
     },
     kNode1,
     {},
     1,
     "warning: the stored FrontDoor folder (hobrin --settings)",
     "\"C:\\FD\\^@^[[2J\\\" holds control bytes"},
    {"user_folder_with_nul_and_escape",
     {},
     [](const fs::path& d) {
       fixtures::WriteFile(d / "C/BBS/status.dat",
                           hobrin_fixtures::StatusFileBytes(std::string("C:\\B\0\x1b[2J\\", 10)));
     },
     kNode1,
     {},
     1,
     "warning: C:\\BBS\\status.dat record 0",
     "the user directory \"C:\\B^@^[[2J\\\" holds control bytes"},
    {"user_folder_with_nul_and_escape_the_nul",
     {},
     [](const fs::path& d) {
       fixtures::WriteFile(d / "C/BBS/status.dat",
                           hobrin_fixtures::StatusFileBytes(std::string("C:\\B\0\x1b[2J\\", 10)));
     },
     kNode1,
     {},
     1,
     "error: C:\\BBS\\status.dat record 0",
     "the user directory \"C:\\B^@^[[2J\\\" holds a NUL byte"},
    {"bbs_folder_without_backslash",
     {},
     [](const fs::path& d) {
       hobrin::SettingsBlock block = hobrin_fixtures::ReadExecutableSettings(d / "node/hobrin");
       block.BbsPath = "C:\\BBS";
       hobrin_fixtures::StoreExecutableSettings(d / "node/hobrin", block);
     },
     kNode1,
     {},
     1,
     "warning: the stored BBS folder (hobrin --settings)",
     "\"C:\\BBS\" does not end with a backslash"},
    {"status_missing",
     {},
     [](const fs::path& d) { fs::remove(d / "C/BBS/status.dat"); },
     kNode1,
     {},
     1,
     "error: C:\\BBS\\status.dat",
     "cannot be opened: No such file (no status.dat in {dir}/C/BBS/); every logon and logoff stops here with "
     "Runtime error 2",
     "correct the BBS folder with hobrin /C"},
    {"status_short",
     {},
     [](const fs::path& d) { fs::resize_file(d / "C/BBS/status.dat", 100); },
     kNode1,
     {},
     1,
     "error: C:\\BBS\\status.dat record 0",
     "holds 100 bytes, short of its 6253-byte record"},
    {"drive_not_mapped",
     {},
     {},
     kNode1,
     {"DOSDRIVE_C="},
     1,
     "error: C:\\FD\\inbound.his",
     "cannot be opened: drive C: is not mapped",
     "set DOSDRIVE_C to the host folder that is drive C:"},
    // Drive C: mapped to a folder the host does not have, or to a file: the
    // stored folders are right, so the variable and its folder are the cause.
    {"drive_folder_missing",
     {},
     {},
     kNode1,
     {"DOSDRIVE_C=/nonexistent"},
     1,
     "error: C:\\BBS\\status.dat",
     "cannot be opened: DOSDRIVE_C names /nonexistent, which does not exist; every logon and logoff stops here with "
     "Runtime error 3",
     "set DOSDRIVE_C to the host folder that is drive C:"},
    {"drive_folder_missing_for_the_history",
     {},
     {},
     kNode1,
     {"DOSDRIVE_C=/nonexistent"},
     1,
     "error: C:\\FD\\inbound.his",
     "cannot be opened: DOSDRIVE_C names /nonexistent, which does not exist",
     "set DOSDRIVE_C to the host folder that is drive C:"},
    {"drive_folder_a_file",
     {},
     {},
     kNode1,
     {"DOSDRIVE_C={dir}/node/door.sys"},
     1,
     "error: C:\\FD\\lastcall.fd",
     "cannot be opened: DOSDRIVE_C names {dir}/node/door.sys, which is not a folder",
     "set DOSDRIVE_C to the host folder that is drive C:"},
    {"user_folder_missing",
     [](auto& s) { s.user_path = "C:\\USERS\\"; },
     [](const fs::path& d) { fs::remove_all(d / "C/USERS"); },
     kNode1,
     {},
     1,
     "error: C:\\USERS\\user.lst",
     "cannot be opened: No such directory (no USERS in {dir}/C/)",
     "status.dat names it"},
    {"user_list_empty",
     [](auto& s) { s.users.clear(); },
     {},
     {"--check"},
     {},
     1,
     "error: C:\\BBS\\user.lst",
     "holds no whole user record; every call with caller data stops with Runtime error 100"},
    {"user_list_cut",
     {},
     [](const fs::path& d) { Append(d / "C/BBS/user.lst", std::string(10, 'x')); },
     kNode1,
     {},
     0,
     "warning: C:\\BBS\\user.lst record 2",
     "10 bytes at the end are not a whole user record"},
    {"history_missing",
     {},
     [](const fs::path& d) { fs::remove(d / "C/FD/inbound.his"); },
     kNode1,
     {},
     1,
     "error: C:\\FD\\inbound.his",
     "cannot be opened: No such file (no inbound.his in {dir}/C/FD/)"},
    {"history_in_two_letter_cases",
     {},
     [](const fs::path& d) { fs::copy_file(d / "C/FD/inbound.his", d / "C/FD/INBOUND.HIS"); },
     kNode1,
     {},
     0,
     "warning: C:\\FD\\inbound.his",
     "2 files match it but for letter case (INBOUND.HIS, inbound.his); the run takes inbound.his"},
    {"history_cut",
     {},
     [](const fs::path& d) { Append(d / "C/FD/inbound.his", std::string(10, 'x')); },
     kNode1,
     {},
     1,
     "error: C:\\FD\\inbound.his record 2",
     "10 bytes at the end: the last record is cut short by the end of the file; every logon and logoff stops with "
     "Runtime error 100",
     "truncate -s 204"},
    // Through an FTP client in text mode: said once, with the fix that
    // works, in place of a cut record, a cut that would keep the garbled
    // records, and dates blamed on the clock. Minute 10 of the mail call is
    // an LF byte.
    {"history_through_text_transfer",
     {},
     [](const fs::path& d) { TransferAsText(d / "C/FD/inbound.his"); },
     kNode1,
     {},
     1,
     "error: C:\\FD\\inbound.his",
     "went through a text-mode transfer: the 1 LF byte it held was turned into CR LF, so every record from the first "
     "of them on is shifted and garbled; every logon and logoff stops with Runtime error 100",
     "transfer it again in binary mode, or restore it from a backup"},
    {"history_through_text_transfer_left_whole",
     {},
     [](const fs::path& d) {
       AppendLfsToWholeRecords(d / "C/FD/inbound.his", 102);
       TransferAsText(d / "C/FD/inbound.his");
     },
     kNode1,
     {},
     0,
     "warning: C:\\FD\\inbound.his",
     "went through a text-mode transfer: the 102 LF bytes it held were each turned into CR LF",
     "transfer it again in binary mode"},
    {"user_list_through_text_transfer",
     [](auto& s) {
       s.users = {{0, 0}, {8.625, 20}};
     },  // 8.625 as a 6-byte real holds an LF byte
     [](const fs::path& d) { TransferAsText(d / "C/BBS/user.lst"); },
     kNode1,
     {},
     0,
     "warning: C:\\BBS\\user.lst",
     "went through a text-mode transfer: the 1 LF byte it held was turned into CR LF",
     "transfer it again in binary mode"},
    {"last_call_through_text_transfer",
     {},
     [](const fs::path& d) {
       std::string bytes = fixtures::ReadFile(d / "C/FD/lastcall.fd");
       bytes[100] = '\n';
       fixtures::WriteFile(d / "C/FD/lastcall.fd", bytes);
       TransferAsText(d / "C/FD/lastcall.fd");
     },
     kNode1,
     {},
     0,
     "warning: C:\\FD\\lastcall.fd",
     "went through a text-mode transfer",
     "transfer it again in binary mode"},
    {"history_date_not_a_date",
     [](auto& s) {
       hobrin_fixtures::MailCall call;
       call.month = 13;
       s.history.push_back(hobrin_fixtures::MailCallRecord(call));
     },
     {},
     kNode1,
     {},
     0,
     "warning: C:\\FD\\inbound.his record 2",
     "the call's date 1994-13-06 23:10:00 is not a date"},
    {"history_date_in_the_future",
     [](auto& s) {
       hobrin_fixtures::MailCall call;
       call.year = 2999;
       s.history.push_back(hobrin_fixtures::MailCallRecord(call));
     },
     {},
     kNode1,
     {},
     0,
     "warning: C:\\FD\\inbound.his record 2",
     "2999-03-06 23:10:00 lies in the future",
     "check the host's clock and TZ"},
    {"last_call_empty",
     [](auto& s) { s.last_call.reset(); },
     {},
     kNode1,
     {},
     1,
     "error: C:\\FD\\lastcall.fd record 0",
     "holds 0 bytes, less than one 224-byte record; every logon and logoff stops with Runtime error 100"},
    {"last_call_missing",
     {},
     [](const fs::path& d) { fs::remove(d / "C/FD/lastcall.fd"); },
     kNode1,
     {},
     1,
     "error: C:\\FD\\lastcall.fd",
     "cannot be opened: No such file (no lastcall.fd in {dir}/C/FD/)"},
    {"drop_file_missing",
     [](auto& s) { s.door_sys.reset(); },
     {},
     kNode1,
     {},
     1,
     "error: door.sys",
     "cannot be opened: No such file (no door.sys in {dir}/node/, the current folder); a logon or logoff of node 1 "
     "stops with Runtime error 2"},
    {"drop_file_bad_number",
     [](auto& s) { s.door_sys->lines[1] = "fast"; },
     {},
     kNode1,
     {},
     1,
     "error: door.sys line 2",
     "\"fast\" is not a number; a logon or logoff stops with Runtime error 106"},
    {"caller_not_in_user_list",
     [](auto& s) {
       hobrin_fixtures::Caller caller;
       caller.user_number = "7";
       s.door_sys = hobrin_fixtures::StandardDoorSys(caller);
     },
     {},
     kNode1,
     {},
     1,
     "error: door.sys line 26",
     "user 7 is not in user.lst, which holds 2 users"},
    {"caller_record_cut",
     {},
     [](const fs::path& d) { fs::resize_file(d / "C/BBS/user.lst", 585 + 100); },
     kNode1,
     {},
     1,
     "error: C:\\BBS\\user.lst record 1",
     "the caller's record (line 26 of door.sys) is cut short"},
    {"caller_name_with_control_bytes",
     [](auto& s) {
       hobrin_fixtures::Caller caller;
       caller.name = "JOHN\x1b[2J";
       s.door_sys = hobrin_fixtures::StandardDoorSys(caller);
     },
     {},
     kNode1,
     {},
     0,
     "warning: door.sys lines 10 and 11",
     "the caller's name or city holds control bytes"},
    {"state_file_left",
     {},
     [](const fs::path& d) {
       fixtures::WriteFile(d / "node/bbs1.inf", "100\r\n10240\r\n20480\r\n1\r\n");
       fs::last_write_time(d / "node/bbs1.inf", fs::file_time_type::clock::now() - std::chrono::hours(3));
     },
     {"--check"},
     {},
     0,
     "warning: bbs1.inf",
     "left by a logon of node 1 3 h 0 min ago"},
    {"state_file_incomplete",
     {},
     [](const fs::path& d) { fixtures::WriteFile(d / "node/bbs2.inf", "100\r\n"); },
     kNode1,
     {},
     0,
     "warning: bbs2.inf",
     "ends before its fourth number; a logoff of node 2 now stops with Runtime "
     "error 106"},
    {"state_file_past_the_history",
     {},
     [](const fs::path& d) { fixtures::WriteFile(d / "node/bbs1.inf", "100\r\n0\r\n0\r\n9\r\n"); },
     kNode1,
     {},
     1,
     "error: bbs1.inf",
     "names history record 9, past the end (2 records); a logoff of node 1 now stops with Runtime "
     "error 100"},
    {"state_file_of_the_node_incomplete",
     {},
     [](const fs::path& d) { fixtures::WriteFile(d / "node/bbs1.inf", "100\r\n10240\r\n"); },
     kNode1,
     {},
     1,
     "error: bbs1.inf",
     "ends before its fourth number; a logoff of node 1 now stops with Runtime error 106"},
    {"state_file_not_a_number",
     {},
     [](const fs::path& d) { fixtures::WriteFile(d / "node/bbs1.inf", "1000\r\n10240\r\nmany\r\n2\r\n"); },
     kNode1,
     {},
     1,
     "error: bbs1.inf",
     "\"many\" is not a number; a logoff of node 1 now stops with Runtime error 106"},
    {"state_file_cannot_be_created",
     {},
     [](const fs::path& d) { fs::create_directory(d / "node/bbs1.inf"); },
     kNode1,
     {},
     1,
     "error: bbs1.inf",
     "cannot be created: Is a directory; a logon of node 1 stops with Runtime error 5"},
    {"time_zone_unknown",
     {},
     {},
     kNode1,
     {"TZ=Nowhere/Land"},
     0,
     "warning: TZ",
     "\"Nowhere/Land\" is neither a zone of the host's database nor a POSIX rule; the C library reads it as UTC"},
    {"node_names_another_folder",
     {},
     {},
     {"--check", "../1"},
     {},
     1,
     "error: bbs../1.inf",
     "node \"../1\": the node number must not hold '/', '\\' or ':'"},
    {"history_read_only",
     {},
     [](const fs::path& d) { ::chmod((d / "C/FD/inbound.his").c_str(), 0444); },
     kNode1,
     {},
     1,
     "error: C:\\FD\\inbound.his",
     "cannot be opened for reading and writing",
     "",
     true},
    // The BBS's files are only read: one that may not be read is the error,
    // with how to let it be read (a read-only one is no fault; see
    // ReadOnlyBbsFiles below).
    {"status_unreadable",
     {},
     [](const fs::path& d) { ::chmod((d / "C/BBS/status.dat").c_str(), 0200); },
     kNode1,
     {},
     1,
     "error: C:\\BBS\\status.dat",
     "cannot be opened: Permission denied; every logon and logoff stops here with Runtime error 5",
     "let the user the BBS runs hobrin as read it (chmod a+r",
     true},
    {"user_list_unreadable",
     {},
     [](const fs::path& d) { ::chmod((d / "C/BBS/user.lst").c_str(), 0200); },
     kNode1,
     {},
     1,
     "error: C:\\BBS\\user.lst",
     "cannot be opened: Permission denied; every call with caller data stops here with Runtime error 5",
     "let the user the BBS runs hobrin as read it",
     true},
    {"node_folder_read_only",
     {},
     [](const fs::path& d) { ::chmod((d / "node").c_str(), 0555); },
     kNode1,
     {},
     1,
     "error: bbs1.inf",
     "cannot be created",
     "",
     true},
    {"fd_folder_read_only",
     {},
     [](const fs::path& d) { ::chmod((d / "C/FD").c_str(), 0555); },
     kNode1,
     {},
     1,
     "error: C:\\FD\\hobrin.int: Permission denied",
     "a remote logon stops with Runtime error 5 before it writes",
     "create it once in FrontDoor's folder",
     true},
    {"note_file_read_only",
     {},
     [](const fs::path& d) {
       fixtures::WriteFile(d / "C/FD/hobrin.int", "");
       ::chmod((d / "C/FD/hobrin.int").c_str(), 0444);
     },
     kNode1,
     {},
     1,
     "error: C:\\FD\\hobrin.int: cannot be opened for reading and writing (Permission denied)",
     "a remote logon stops with Runtime error 5 before it writes",
     "let hobrin's user read and write that file",
     true},
    // After a logon: the file can be emptied in place, but the logoff that
    // ends by deleting it cannot.
    {"node_folder_read_only_after_a_logon",
     {},
     [](const fs::path& d) {
       fixtures::WriteFile(d / "node/bbs1.inf", "1000\r\n0\r\n0\r\n1\r\n");
       testsupport::GiveToNobody(d / "node");
       ::chmod((d / "node").c_str(), 0555);
     },
     kNode1,
     {},
     1,
     "error: bbs1.inf",
     "cannot be deleted: Permission denied; the logoff of node 1 stops with Runtime error 5 before it writes anything",
     "chmod u+w",
     true},
};

INSTANTIATE_TEST_SUITE_P(Faults, HobrinCheckFinds, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.what); });

TEST_F(HobrinCheck, ASoundNodeIsCleanWithOrWithoutItsNumber) {
  Installation installation;
  installation.history.push_back(hobrin_fixtures::MailCallRecord({}));
  Install(installation);
  for (const auto& words : {std::vector<std::string>{"--check"}, std::vector<std::string>{"--check", "1"}}) {
    const auto r = Check(words);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(r.out, "hobrin --check: 2 history records, 2 users; no problems\n");
    EXPECT_EQ(r.err, "");
  }
}

// Without a node number the drop file is none of the check's business: it
// belongs to a call.
TEST_F(HobrinCheck, TheDropFileIsLookedAtOnlyForANode) {
  Installation installation;
  installation.door_sys.reset();
  Install(installation);
  EXPECT_EQ(Check({"--check"}).exit_code, 0);
  EXPECT_EQ(Check({"--check", "1"}).exit_code, 1);
}

TEST_F(HobrinCheck, ADropFileOtherThanDoorSysIsAWarningAndSkipsTheCallersFiles) {
  Install(Installation{});
  fs::remove(dir / "node/door.sys");
  StoreDropFileName("DORINFO1.DEF");
  const auto r = Check({"--check", "1"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(HasLine(r.out, "warning: the stored drop file name (hobrin --settings)",
                      "\"DORINFO1.DEF\" is not \"door.sys\"; no caller data are read", "hobrin /C"))
      << r.out;
}

// Another node's run holds the history lock: a run would wait for it. The
// check takes the lock shared and lets go at once, so a run that holds it is
// not held up either.
TEST_F(HobrinCheck, AHeldHistoryLockIsAWarning) {
  Install(Installation{});
  const int fd = ::open((dir / "C/FD/inbound.his").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  platform::FileLock lock;
  ASSERT_FALSE(lock.TryLock(fd, "inbound.his", std::chrono::milliseconds(0)));
  const auto r = Check({"--check", "1"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(
      HasLine(r.out, "warning: C:\\FD\\inbound.his", "another run holds its lock now; a run waits up to 15 s", ""))
      << r.out;
  lock.Unlock();
  ::close(fd);
  EXPECT_EQ(Check({"--check", "1"}).out, "hobrin --check: 1 history record, 2 users; no problems\n");
}

TEST_F(HobrinCheck, EveryProblemIsNamedAtOnceAndCountedByKind) {
  Installation installation;
  installation.last_call.reset();
  installation.door_sys->lines[1] = "fast";
  Install(installation);
  Append(dir / "C/FD/inbound.his", "xyz");
  const auto r = Check({"--check", "1"}, {"TZ=Nowhere/Land"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(Lines(r.out).back(),
            "hobrin --check: 1 history record, 2 users; 3 errors (1 bad number, 1 cut record, 1 no record), "
            "1 warning (1 time zone)")
      << r.out;
}

// The copy the package installed keeps the folders it was shipped with:
// configuration refuses it, so the check says how to make the BBS's own.
TEST_F(HobrinCheck, ThePackagedCopyIsAWarningWithTheWayToTheBbsCopy) {
  Install(Installation{});
  const fs::path installed = HOBRIN_CHECK_PACKAGED_PATH;
  fs::remove_all(installed.parent_path());
  fs::create_directories(installed.parent_path());
  fs::copy_file(testsupport::BuiltProgram("hobrin-packaged-check"), installed);
  program = installed;
  const auto r = Check({"--check", "1"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(HasLine(r.out, "warning: " + installed.string(), "is the copy the package installed",
                      "make the BBS its own copy (install -m 755 " + installed.string() + " /srv/bbs/bin/hobrin)"))
      << r.out;
  fs::remove_all(installed.parent_path().parent_path().parent_path());
}

// A history of calls through a text-mode transfer: one line for it, with
// neither a cut that keeps the garbled records nor the clock blamed for
// their dates.
TEST_F(HobrinCheck, ATextModeTransferOfTheHistoryIsSaidOnce) {
  Installation installation;
  for (std::uint16_t day = 1; day <= 12; ++day) {
    hobrin_fixtures::MailCall call;
    call.day = day;
    installation.history.push_back(hobrin_fixtures::MailCallRecord(call));
  }
  Install(installation);
  TransferAsText(dir / "C/FD/inbound.his");
  const auto r = Check({"--check", "1"});
  EXPECT_EQ(r.exit_code, 1);
  std::vector<std::string> about_history;
  for (const std::string& line : Lines(r.out))
    if (line.find("inbound.his") != std::string::npos) about_history.push_back(line);
  ASSERT_EQ(about_history.size(), 1u) << r.out;
  EXPECT_TRUE(about_history[0].starts_with("error: C:\\FD\\inbound.his: went through a text-mode transfer")) << r.out;
  EXPECT_EQ(r.out.find("truncate"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("clock"), std::string::npos) << r.out;
}

// The shipped sample node, written from its description, checks clean.
TEST_F(HobrinCheck, SampleNodeChecksClean) {
  const fs::path description = fs::path(BBS_SAMPLE_DIR) / "hobrin/sample-node.txt";
  Install(hobrin_fixtures::ParseInstallation(fixtures::ReadFile(description)));
  const auto r = Check({"--check", "1"});
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("; no problems\n"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// The BBS's files Hobrin only reads, each made read-only as a sysop may
// leave them for the hook's user: a logon and its logoff run and record the
// call, and the check has nothing to say. As nobody where the tests run as
// root, whom no mode bit stops.
struct ReadOnlyCase {
  const char* what;
  const char* file;  // under the scratch folder
  friend void PrintTo(const ReadOnlyCase& c, std::ostream* os) { *os << c.what; }
};

const ReadOnlyCase kReadOnly[] = {
    {"status", "C/BBS/status.dat"},
    {"user_list", "C/BBS/user.lst"},
};

class ReadOnlyBbsFiles : public HobrinRun, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyBbsFiles, AreReadByTheRunsAndPassTheCheck) {
  as_nobody = testsupport::RunningAsRoot();
  if (as_nobody && !testsupport::CanRunAsNobody())
    GTEST_SKIP() << "root may write any file, and setpriv is missing to run as nobody";
  Installation installation;
  installation.history.push_back(hobrin_fixtures::MailCallRecord({}));
  Install(installation);
  if (as_nobody) testsupport::GiveToNobody(dir.path());
  const fs::path file = dir / GetParam().file;
  ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  const std::string bytes = fixtures::ReadFile(file);

  const auto check = RunAt("1994-03-07 09:00:00", {"--check", "1"});
  EXPECT_EQ(check.exit_code, 0) << check.out;
  EXPECT_EQ(check.out, "hobrin --check: 2 history records, 2 users; no problems\n");
  const auto logon = Logon("1994-03-07 09:05:03");
  EXPECT_EQ(logon.exit_code, 0) << logon.out << logon.err;
  const auto logoff = Logoff("1994-03-07 09:22:43");
  EXPECT_EQ(logoff.exit_code, 0) << logoff.out << logoff.err;
  ASSERT_EQ(HistoryCount(), 3);
  EXPECT_EQ(HistoryAt(2).OnlineSeconds, 1060);
  EXPECT_EQ(fixtures::ReadFile(file), bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, ReadOnlyBbsFiles, ::testing::ValuesIn(kReadOnly),
                         [](const auto& param_info) { return std::string(param_info.param.what); });

// One installation for the agreement of the check with the runs. The check
// looks as before the node's next run: the logoff of the call whose state
// file is there, else a logon.
struct AgreementCase {
  std::string what;
  bool after_logon = false;  // a complete logon of the call first, then the damage
  std::function<void(Installation&)> change_installation;
  std::function<void(const fs::path& dir)> change_disk;
  std::string node = "1";
  std::vector<std::string> env = {};
  bool needs_non_root = false;
  friend void PrintTo(const AgreementCase& c, std::ostream* os) { *os << c.what; }
};

std::vector<AgreementCase> AgreementCases() {
  std::vector<AgreementCase> cases;
  for (const CheckCase& c : kCases) {
    cases.push_back({c.what, false, c.change_installation, c.change_disk, c.words.size() > 1 ? c.words[1] : "1", c.env,
                     c.needs_non_root});
  }
  const auto remove = [](const char* path) { return [path](const fs::path& d) { fs::remove_all(d / path); }; };
  const auto resize = [](const char* path, std::int64_t by) {
    return [path, by](const fs::path& d) {
      fs::resize_file(d / path, static_cast<std::uintmax_t>(static_cast<std::int64_t>(fs::file_size(d / path)) + by));
    };
  };
  const auto door_line = [](std::size_t i, const char* text) {
    return [i, text](Installation& s) { s.door_sys->lines[i] = text; };
  };
  // The run_failures suite's installations, logon and logoff.
  cases.push_back({"run_sound_node", false, {}, {}});
  cases.push_back({"run_status_dat_missing", false, {}, remove("C/BBS/status.dat")});
  cases.push_back({"run_bbs_directory_missing", false, {}, remove("C/BBS")});
  cases.push_back({"run_status_dat_short", false, {}, resize("C/BBS/status.dat", -1)});
  cases.push_back({"run_fd_directory_missing", false, {}, remove("C/FD")});
  cases.push_back({"run_inbound_his_missing", false, {}, remove("C/FD/inbound.his")});
  cases.push_back({"run_lastcall_fd_missing", false, {}, remove("C/FD/lastcall.fd")});
  cases.push_back({"run_lastcall_fd_empty", false, [](Installation& s) { s.last_call.reset(); }, {}});
  cases.push_back({"run_inbound_his_partial_record", false, {}, resize("C/FD/inbound.his", 50)});
  cases.push_back({"run_door_sys_missing", false, {}, remove("node/door.sys")});
  cases.push_back({"run_door_sys_speed_not_a_number", false, door_line(1, "fast"), {}});
  cases.push_back({"run_door_sys_speed_beyond_longint", false, door_line(1, "2147483648"), {}});
  cases.push_back({"run_user_lst_missing", false, {}, remove("C/BBS/user.lst")});
  cases.push_back({"run_user_record_past_the_end", false, door_line(25, "2"), {}});
  cases.push_back({"run_user_record_far_past_the_end", false, door_line(25, "$7FFF"), {}});
  cases.push_back({"run_user_record_negative", false, door_line(25, "-1"), {}});
  cases.push_back({"run_user_lst_of_one_user", false, [](Installation& s) { s.users.resize(1); }, {}});
  cases.push_back({"run_user_record_cut_short", false, {}, resize("C/BBS/user.lst", -10)});
  cases.push_back({"run_state_file_cannot_be_created", false, {}, [](const fs::path& d) {
                     fs::create_directory(d / "node/bbs1.inf");
                   }});
  cases.push_back({"run_logoff_of_a_sound_call", true, {}, {}});
  cases.push_back({"run_logoff_state_file_line_not_a_number", true, {}, [](const fs::path& d) {
                     fixtures::WriteFile(d / "node/bbs1.inf", "1000\r\n10240\r\nmany\r\n2\r\n");
                   }});
  cases.push_back({"run_logoff_saved_record_past_the_end", true, {}, [](const fs::path& d) {
                     fs::resize_file(d / "C/FD/inbound.his", 2 * 102);
                   }});
  for (const ReadOnlyCase& r : kReadOnly)
    cases.push_back({std::string("run_read_only_") + r.what,
                     false,
                     {},
                     [file = r.file](const fs::path& d) { ::chmod((d / file).c_str(), 0444); },
                     "1",
                     {},
                     true});
  // Left out: the logoff whose state file was removed after its logon. On
  // disk that is a node between calls, where the next run is a logon; no
  // look at the files can tell that a caller is on.
  return cases;
}

class CheckAgreesWithTheRuns : public HobrinRun, public ::testing::WithParamInterface<AgreementCase> {};

TEST_P(CheckAgreesWithTheRuns, FailsExactlyWhenTheNodesNextRunStops) {
  const AgreementCase& c = GetParam();
  as_nobody = c.needs_non_root && testsupport::RunningAsRoot();
  if (as_nobody && !testsupport::CanRunAsNobody())
    GTEST_SKIP() << "root may open and write any file, and setpriv is missing to run as nobody";
  Installation installation;
  installation.users = {{0, 0}, {10, 20}};
  installation.history.push_back(hobrin_fixtures::MailCallRecord({}));
  if (c.change_installation) c.change_installation(installation);
  Install(installation);
  if (as_nobody) testsupport::GiveToNobody(dir.path());
  std::vector<std::string> env;
  env.reserve(c.env.size());
  for (const std::string& e : c.env) env.push_back(PlacedIn(e, dir.path()));
  if (c.after_logon) {
    ASSERT_EQ(RunAt("1994-03-07 09:05:03", {"/O", c.node}, "", "node", env).exit_code, 0);
  }
  if (c.change_disk) c.change_disk(dir.path());
  const auto check = RunAt("1994-03-07 10:00:00", {"--check", c.node}, "", "node", env);
  ASSERT_TRUE(check.exit_code == 0 || check.exit_code == 1) << check.out << check.err;
  const bool logoff = fs::is_regular_file(dir / "node" / ("bbs" + c.node + ".inf"));
  const std::vector<std::string> words =
      logoff ? std::vector<std::string>{c.node} : std::vector<std::string>{"/O", c.node};
  const auto run = RunAt("1994-03-07 10:00:00", words, "", "node", env);
  EXPECT_EQ(check.exit_code == 1, run.exit_code != 0)
      << "check " << check.exit_code << ":\n"
      << check.out << (logoff ? "logoff " : "logon ") << run.exit_code << ":\n"
      << run.out << run.err;
}

INSTANTIATE_TEST_SUITE_P(Installations, CheckAgreesWithTheRuns, ::testing::ValuesIn(AgreementCases()),
                         [](const auto& param_info) { return param_info.param.what; });

}  // namespace
