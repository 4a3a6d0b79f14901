// The logon and logoff hook of the setup guide, taken from docs/setup.md as
// it is written there, with the guide's example places (drive C:, the
// program, the log folder) changed to scratch ones and a `logger` that keeps
// what it is given.
#include <sys/stat.h>

#include <regex>
#include <string_view>

#include "hobrin_run.h"
#include "tests/hobrin/setup_guide_text.h"

namespace {

namespace fs = std::filesystem;
using fixtures::ReadFile;
using fixtures::WriteFile;

using guidetest::Replaced;

// The script block that starts with the hook's own first two lines.
std::string GuideHookScript() { return guidetest::GuideScript("#!/bin/sh\n# /srv/bbs/bin/call-hook"); }

class GuideHook : public HobrinRun {
 protected:
  fs::path node = dir / "C" / "BBS" / "NODE1";
  fs::path log_dir = dir / "log";
  fs::path hook = dir / "call-hook";

  void SetUp() override {
    HobrinRun::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const std::string script = GuideHookScript();
    ASSERT_FALSE(script.empty()) << "docs/setup.md holds the hook script";
    std::string ours = Replaced(script, "/srv/bbs/bin/hobrin", program.string());
    ours = Replaced(ours, "/srv/dos/c", (dir / "C").string());
    ours = Replaced(ours, "/var/log/bbs", log_dir.string());
    WriteFile(hook, ours);
    fs::create_directories(dir / "tools");
    WriteFile(dir / "tools" / "logger", "#!/bin/sh\necho \"$*\" >>'" + (dir / "logger.txt").string() + "'\n");
    ::chmod((dir / "tools" / "logger").c_str(), 0755);
    hobrin_fixtures::Installation installation;
    installation.history.push_back(hobrin_fixtures::MailCallRecord({}));
    hobrin_fixtures::WriteInstallation(installation, Layout("C/BBS/NODE1"));
  }

  testsupport::ProgramResult Hook(const std::string& what) const {
    testsupport::ProgramRun run;
    run.args = {"/bin/sh", hook.string(), what, "1"};
    run.env = {"PATH=" + (dir / "tools").string() + ":/usr/bin:/bin"};
    run.unset_env = {"TZ", "DOSDRIVE_C", "LD_PRELOAD"};
    run.cwd = dir / "";
    return testsupport::RunProgram(run);
  }
  std::string Logged() const { return fs::exists(dir / "logger.txt") ? ReadFile(dir / "logger.txt") : ""; }
  std::string NodeLog() const {
    const fs::path p = log_dir / "hobrin-node1.log";
    return fs::exists(p) ? ReadFile(p) : "";
  }
};

// Each line the hook logs: when, which node and step, what Hobrin said.
bool Logs(const std::string& log, const std::string& node_and_step, const std::string& said) {
  static const std::string stamp = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d )";
  std::string escaped;
  for (const char c : said) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) escaped += '\\';
    escaped += c;
  }
  return std::regex_search(log, std::regex("(^|\n)" + stamp + node_and_step + ": " + escaped + "\n"));
}

TEST_F(GuideHook, RecordsALogonAndALogoff) {
  fs::create_directories(log_dir);
  const auto on = Hook("logon");
  EXPECT_EQ(on.exit_code, 0) << on.out << on.err;
  EXPECT_EQ(HistoryCount(), 3);
  EXPECT_EQ(HistoryAt(2).CallerName.view(), "JOHN SMITH (User #1)");
  EXPECT_TRUE(fs::exists(node / "bbs1.inf"));
  const auto off = Hook("logoff");
  EXPECT_EQ(off.exit_code, 0) << off.out << off.err;
  EXPECT_FALSE(fs::exists(node / "bbs1.inf"));
  const std::string log = NodeLog();
  for (const auto& [step, said] :
       {std::pair{"node 1 logon", "Hobrin Ver. 1.0"}, std::pair{"node 1 logon", "Adding : JOHN SMITH (User #1)"},
        std::pair{"node 1 logon", "done"}, std::pair{"node 1 logoff", "Hobrin Ver. 1.0"},
        std::pair{"node 1 logoff", "done"}})
    EXPECT_TRUE(Logs(log, step, said)) << step << ": " << said << " in:\n" << log;
  EXPECT_EQ(log.find('\r'), std::string::npos) << log;
  EXPECT_EQ(log.find("TZ \""), std::string::npos) << "the guide's zone is one the host reads: " << log;
  EXPECT_EQ(Logged(), "");
}

// A caller's CP437 name and place reach the log as UTF-8.
TEST_F(GuideHook, LogsCp437NamesInUtf8) {
  fs::create_directories(log_dir);
  hobrin_fixtures::Installation installation;
  hobrin_fixtures::Caller caller;
  caller.name = "J\x9aRGEN M\x9aLLER";
  caller.city = "K\x94ln";
  installation.door_sys = hobrin_fixtures::StandardDoorSys(caller);
  hobrin_fixtures::WriteInstallation(installation, Layout("C/BBS/NODE1"));
  const auto on = Hook("logon");
  EXPECT_EQ(on.exit_code, 0) << on.out << on.err;
  EXPECT_TRUE(Logs(NodeLog(), "node 1 logon", "Adding : JÜRGEN MÜLLER (User #1)")) << NodeLog();
  EXPECT_TRUE(Logs(NodeLog(), "node 1 logon", "From   : Köln")) << NodeLog();
}

TEST_F(GuideHook, LogsAFailingRunAndLetsTheSessionGoOn) {
  fs::create_directories(log_dir);
  fs::remove(node / "door.sys");
  const auto r = Hook("logon");
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::string log = NodeLog();
  EXPECT_TRUE(std::regex_search(log, std::regex(R"(\d\d:\d\d:\d\d node 1 logon: Runtime error 002 at )"))) << log;
  EXPECT_TRUE(std::regex_search(log, std::regex(R"(\d\d:\d\d:\d\d node 1 logon: hobrin: .*door\.sys)"))) << log;
  EXPECT_TRUE(std::regex_search(log, std::regex(R"(\d\d:\d\d:\d\d node 1 logon: failed with exit code 2; )"))) << log;
}

// A node whose folder is missing: logged, and no Hobrin run elsewhere.
TEST_F(GuideHook, LogsANodeWithoutItsFolder) {
  fs::create_directories(log_dir);
  const std::string history = Read("C:\\FD\\inbound.his");
  testsupport::ProgramRun run;
  run.args = {"/bin/sh", hook.string(), "logon", "7"};
  run.env = {"PATH=" + (dir / "tools").string() + ":/usr/bin:/bin"};
  run.cwd = node;
  const auto r = testsupport::RunProgram(run);
  EXPECT_EQ(r.exit_code, 3) << r.out << r.err;
  const std::string log = fs::exists(log_dir / "hobrin-node7.log") ? ReadFile(log_dir / "hobrin-node7.log") : "";
  EXPECT_TRUE(std::regex_search(log, std::regex(R"(\d\d:\d\d:\d\d node 7 logon: cannot enter .*NODE7: not recorded)")))
      << log;
  EXPECT_EQ(Read("C:\\FD\\inbound.his"), history);
}

// Without its log folder the hook would run no Hobrin and say nothing.
TEST_F(GuideHook, FailsLoudlyWhenItCannotLog) {
  const std::string history = Read("C:\\FD\\inbound.his");
  const auto r = Hook("logon");
  EXPECT_NE(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("cannot write " + (log_dir / "hobrin-node1.log").string()), std::string::npos) << r.err;
  EXPECT_NE(Logged().find("not recorded"), std::string::npos) << Logged();
  EXPECT_EQ(Read("C:\\FD\\inbound.his"), history);
}

}  // namespace
