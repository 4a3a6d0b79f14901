// The setup guide's first steps (docs/setup.md, "The first steps, in order"),
// run as they are written there on a board as a restore leaves it (every
// file root's, readable by root alone), with the guide's places changed to
// scratch ones and its user `bbs` to nobody. Then the jobs run as that user:
// both checks, a logon and a logoff through the guide's hook, and the nightly
// list through the guide's job, started as cron starts it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "fixtures/hobrin/installation.h"
#include "fixtures/quorvane/installation.h"
#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "hobrin/core/history_records.h"
#include "tests/hobrin/setup_guide_text.h"
#include "tests/support/run_program.h"
#include "tests/support/text_lines.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using fixtures::ReadFile;
using fixtures::WriteFile;

using guidetest::GuidePart;
using guidetest::GuideScript;
using guidetest::Replaced;
using guidetest::ShellBlocks;

const char kCallerName[] = "J\x9aRGEN M\x9aLLER";  // CP437: JÜRGEN MÜLLER

class GuideFirstSteps : public ::testing::Test {
 protected:
  fixtures::ScratchDir dir;
  fs::path drive_c = dir / "C";
  fs::path node = drive_c / "BBS" / "NODE1";
  fs::path bin = dir / "srv" / "bbs" / "bin";
  fs::path list = dir / "srv" / "bbs" / "list";
  fs::path www = dir / "srv" / "www" / "bbs";
  fs::path logs = dir / "log" / "bbs";
  fs::path cron = dir / "cron.d";

  void SetUp() override {
    if (!testsupport::RunningAsRoot())
      GTEST_SKIP() << "the guide's first steps make a user's folders and change groups, which needs root";
    if (!testsupport::CanRunAsNobody()) GTEST_SKIP() << "setpriv is missing to run the jobs as nobody";
    // The scratch folder stands for / and /srv: others may pass.
    ::chmod(dir.path().c_str(), 0755);
    fs::create_directories(cron);  // a host with cron has /etc/cron.d
    WriteBoard();
    AsARestoreLeavesIt(drive_c);
  }

  void WriteBoard() const {
    quorvane_fixtures::Installation board = quorvane_fixtures::BoardUnderCBbs();
    board.write_settings = false;  // FList.cnf comes from step 5
    board.areas.push_back({"Utilities", "UTILS", "C:\\BBS\\FILES\\", 0, {{"PKZ204G.EXE", "Packer", 12, 200}}});
    quorvane_fixtures::WriteInstallation(board, {list, drive_c});
    hobrin_fixtures::Installation calls;
    calls.door_sys.reset();  // before the first call: the BBS writes it at each call
    calls.history.push_back(hobrin_fixtures::MailCallRecord({}));
    hobrin_fixtures::WriteInstallation(calls, {node, drive_c});
    fs::create_directories(node);
  }

  // A call comes in: the BBS, as root with a umask of 027, writes door.sys.
  void BbsWritesDoorSys() const {
    hobrin_fixtures::Caller caller;
    caller.name = kCallerName;
    WriteFile(node / "door.sys", hobrin_fixtures::DoorSysText(hobrin_fixtures::StandardDoorSys(caller)));
    ::chmod((node / "door.sys").c_str(), 0640);
  }

  // Owned by root, files 0640 and folders 0750: nothing for anyone else.
  static void AsARestoreLeavesIt(const fs::path& root) {
    ::chmod(root.c_str(), 0750);
    for (const auto& entry : fs::recursive_directory_iterator(root))
      ::chmod(entry.path().c_str(), entry.is_directory() ? 0750 : 0640);
  }

  // A guide text with the guide's places and user changed to the test's.
  std::string Ours(std::string text) const {
    text = Replaced(text, "/srv/dos/c", drive_c.string());
    text = Replaced(text, "/srv/bbs", (dir / "srv" / "bbs").string());
    text = Replaced(text, "/srv/www", (dir / "srv" / "www").string());
    text = Replaced(text, "/var/log/bbs", logs.string());
    text = Replaced(text, "/etc/cron.d", cron.string());
    text = Replaced(text, "BIN=/usr/bin", "BIN=" + testsupport::BuiltProgram("hobrin").parent_path().string());
    text = Replaced(text, "-o bbs -g bbs", "-o 65534 -g 65534");
    text = Replaced(text, "chgrp -R bbs ", "chgrp -R 65534 ");
    text = Replaced(text, "chgrp bbs ", "chgrp 65534 ");
    text = Replaced(text, "runuser -u bbs --",
                    std::string(testsupport::kSetpriv) + " --reuid=65534 --regid=65534 --clear-groups --");
    return text;
  }

  testsupport::ProgramResult Sh(const std::string& script) const {
    return testsupport::RunProgram({{"/bin/sh", "-ec", script}, {}, {}, "", dir.path()});
  }

  // `args` run as nobody in an environment as short as cron's.
  testsupport::ProgramResult AsJobsUser(std::vector<std::string> args) const {
    args.insert(args.begin(), {"/usr/bin/env", "-i", "PATH=/usr/bin:/bin"});
    return testsupport::RunProgram({testsupport::AsNobody(args), {}, {}, "", dir.path()});
  }

  std::string Log(const std::string& name) const {
    return fs::exists(logs / name) ? ReadFile(logs / name) : std::string("(no log)");
  }
  std::int64_t HistoryCount() const {
    return static_cast<std::int64_t>(fs::file_size(drive_c / "FD" / "inbound.his") / hobrin::kHistoryRecordSize);
  }

  // Steps 1 to 6 as the guide writes them, the jobs' scripts saved in
  // between as a sysop's editor saves them (root's, 0644).
  void RunFirstSteps() {
    const std::vector<std::string> steps = ShellBlocks(GuidePart("## The first steps, in order", "\n## 1. "));
    ASSERT_EQ(steps.size(), 6u) << "one block for each of the guide's six first steps";
    ASSERT_TRUE(steps[0].starts_with("useradd ")) << "step 1 creates the user:\n" << steps[0];
    ASSERT_NE(steps[0].find(" bbs\n"), std::string::npos) << steps[0];
    std::string step1 = Ours(steps[0]);
    step1.erase(0, step1.find('\n') + 1);  // the user is nobody, made by the host already
    for (const std::string& step : {step1, Ours(steps[1]), Ours(steps[2])}) {
      const auto r = Sh(step);
      ASSERT_EQ(r.exit_code, 0) << step << r.out << r.err;
    }
    for (const auto& [first_lines, name] : {std::pair{"#!/bin/sh\n# /srv/bbs/bin/call-hook", "call-hook"},
                                            std::pair{"#!/bin/sh\n# /srv/bbs/bin/nightly-list", "nightly-list"}}) {
      const std::string script = GuideScript(first_lines);
      ASSERT_FALSE(script.empty()) << "the guide holds " << name;
      WriteFile(bin / name, Ours(script));
      ::chmod((bin / name).c_str(), 0644);
    }
    const auto step4 = Sh(Ours(steps[3]));
    ASSERT_EQ(step4.exit_code, 0) << steps[3] << step4.out << step4.err;
    // Step 5: the settings, written by the user as the guide writes them;
    // they must be the board's, with the top-10 folder of step 1.
    const auto step5 = Sh(Ours(steps[4]));
    ASSERT_EQ(step5.exit_code, 0) << steps[4] << step5.out << step5.err;
    quorvane::ListSettings settings = quorvane_fixtures::BoardUnderCBbs().settings;
    settings.ClrListPath = std::string_view("C:\\BBS\\TOP10\\");
    settings.MsgListPath = std::string_view("C:\\BBS\\TOP10\\");
    ASSERT_EQ(ReadFile(list / "FList.cnf"), quorvane_fixtures::SettingsBytes(settings)) << step5.out;
    check_lines_ = Ours(steps[5]);
  }
  std::string check_lines_;
};

// What the user may do after the steps: read the BBS's files, write only
// what the steps grant. These hold whatever the programs open.
TEST_F(GuideFirstSteps, GiveTheJobsUserExactlyTheAccessItNeeds) {
  ASSERT_NO_FATAL_FAILURE(RunFirstSteps());
  const std::vector<fs::path> readable = {drive_c / "BBS" / "status.dat",
                                          drive_c / "BBS" / "user.lst",
                                          drive_c / "BBS" / "FBOARDS.DAT",
                                          drive_c / "BBS" / "FILES" / "UTILS.DIR",
                                          drive_c / "BBS" / "HEADER.TXT",
                                          node / "door.sys",
                                          bin / "hobrin",
                                          bin / "quorvane"};
  const std::vector<fs::path> writable = {drive_c / "FD" / "inbound.his",
                                          drive_c / "FD" / "lastcall.fd",
                                          drive_c / "FD" / "hobrin.int",
                                          node,
                                          drive_c / "BBS" / "TOP10",
                                          list,
                                          www,
                                          logs};
  std::vector<fs::path> read_only = readable;
  for (const auto& folder : {drive_c, drive_c / "BBS", drive_c / "BBS" / "FILES", drive_c / "FD", bin})
    read_only.push_back(folder);
  std::string script;
  for (const auto& p : readable) script += "test -r '" + p.string() + "' || echo 'cannot read " + p.string() + "'\n";
  for (const auto& p : writable) script += "test -w '" + p.string() + "' || echo 'cannot write " + p.string() + "'\n";
  for (const auto& p : read_only) script += "test ! -w '" + p.string() + "' || echo 'may write " + p.string() + "'\n";
  script += "test -x '" + (bin / "call-hook").string() + "' || echo 'cannot run call-hook'\n";
  script += "test -x '" + (bin / "nightly-list").string() + "' || echo 'cannot run nightly-list'\n";
  BbsWritesDoorSys();  // readable through the node folder's group, as written after the steps
  const auto r = AsJobsUser({"/bin/sh", "-c", script});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "") << "as the jobs' user after the guide's steps";
  EXPECT_EQ(ReadFile(cron / "bbs-lists"), Ours("15 3 * * *  bbs  /srv/bbs/bin/nightly-list\n"));
}

// The checks, a call and a night, as the user.
TEST_F(GuideFirstSteps, LetTheJobsRunAsTheUser) {
  ASSERT_NO_FATAL_FAILURE(RunFirstSteps());
  // Step 6: both checks, as the guide runs them, each alone.
  const std::vector<std::string> checks = testsupport::Lines(check_lines_);
  ASSERT_EQ(checks.size(), 2u) << check_lines_;
  for (const auto& [line, summary] :
       {std::pair{checks[0], "quorvane --check: "}, std::pair{checks[1], "hobrin --check: "}}) {
    const auto r = Sh(line);
    EXPECT_EQ(r.exit_code, 0) << line << "\n" << r.out << r.err;
    EXPECT_NE(r.out.find(summary), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("error: "), std::string::npos) << r.out;
  }

  // The first call: the node's folder gives door.sys the user's group.
  BbsWritesDoorSys();
  const auto node_check = Sh(checks[1]);
  EXPECT_EQ(node_check.exit_code, 0) << node_check.out << node_check.err;
  EXPECT_NE(node_check.out.find("hobrin --check: "), std::string::npos) << node_check.out;
  const auto history_before = HistoryCount();
  const auto on = AsJobsUser({(bin / "call-hook").string(), "logon", "1"});
  EXPECT_EQ(on.exit_code, 0) << on.out << on.err;
  EXPECT_EQ(HistoryCount(), history_before + 1) << Log("hobrin-node1.log");
  const auto off = AsJobsUser({(bin / "call-hook").string(), "logoff", "1"});
  EXPECT_EQ(off.exit_code, 0) << off.out << off.err;
  EXPECT_FALSE(fs::exists(node / "bbs1.inf")) << Log("hobrin-node1.log");
  const std::string calls = Log("hobrin-node1.log");
  const std::string stamp = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d )";
  for (const char* line : {"node 1 logon: Hobrin Ver\\. 1\\.0", "node 1 logon: Adding : JÜRGEN MÜLLER \\(User #1\\)",
                           "node 1 logon: done", "node 1 logoff: Correcting Online Time.*", "node 1 logoff: done"})
    EXPECT_TRUE(std::regex_search(calls, std::regex("(^|\n)" + stamp + std::string(line) + "\n"))) << line << " in:\n"
                                                                                                   << calls;

  // The nightly job as cron starts it: the command of the guide's cron line.
  const std::string cron_line = ReadFile(cron / "bbs-lists");
  const std::string command =
      cron_line.substr(cron_line.find("  bbs  ") + 7, cron_line.find('\n') - 7 - cron_line.find("  bbs  "));
  const auto night = AsJobsUser({command});
  EXPECT_EQ(night.exit_code, 0) << night.out << night.err << Log("quorvane.log");
  EXPECT_EQ(night.err, "") << "a complete night says nothing for cron to mail";
  for (const fs::path& written :
       {list / "FList.txt", drive_c / "BBS" / "TOP10" / "TOP10.MSG", drive_c / "BBS" / "TOP10" / "TOP10.CLR",
        www / "files.html", www / "files.json", www / "files.txt"})
    EXPECT_TRUE(fs::exists(written)) << written;
  const std::string night_log = Log("quorvane.log");
  EXPECT_TRUE(std::regex_search(night_log, std::regex("(^|\n)" + stamp + "nightly-list: Quorvane 2\\.0\n")))
      << night_log;
  EXPECT_TRUE(std::regex_search(night_log, std::regex(stamp + "nightly-list: FList.txt, TOP10.MSG, TOP10.CLR and "
                                                              "the web files written\n")))
      << night_log;
}

// A night that fails says when, what and how to fix it, in the log and on
// standard error for cron to mail, and keeps the lists it had.
TEST_F(GuideFirstSteps, LogANightThatFails) {
  ASSERT_NO_FATAL_FAILURE(RunFirstSteps());
  fs::remove_all(www);
  const auto night = AsJobsUser({(bin / "nightly-list").string()});
  EXPECT_EQ(night.exit_code, 3) << night.out << night.err << Log("quorvane.log");
  EXPECT_NE(night.err.find("nightly-list: quorvane failed with exit code 3; see " + (logs / "quorvane.log").string()),
            std::string::npos)
      << night.err;
  const std::string night_log = Log("quorvane.log");
  const std::string stamp = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d )";
  EXPECT_TRUE(std::regex_search(night_log, std::regex(stamp + "nightly-list: Runtime error 003 at "))) << night_log;
  EXPECT_TRUE(std::regex_search(
      night_log,
      std::regex(
          stamp +
          "nightly-list: quorvane: cannot create .*/files\\.(html|json|txt): its folder does not exist \\(create it ")))
      << night_log;
  EXPECT_TRUE(std::regex_search(night_log, std::regex(stamp + "nightly-list: failed with exit code 3; yesterday's")))
      << night_log;
  EXPECT_FALSE(fs::exists(list / "FList.txt"));
}

}  // namespace
