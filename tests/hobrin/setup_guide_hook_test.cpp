// The logon and logoff hook of the setup guide, taken from docs/setup.md as
// it is written there, with the guide's example places (drive C:, the
// program, the log folder) changed to scratch ones and a `logger` that keeps
// what it is given.
#include <sys/stat.h>

#include "hobrin_run.h"

namespace {

namespace fs = std::filesystem;
using fixtures::ReadFile;
using fixtures::WriteFile;

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The script block that starts with the hook's own first two lines.
std::string GuideHookScript() {
  const std::string guide = ReadFile(testsupport::SourceDir() / "docs" / "setup.md");
  const std::size_t start = guide.find("#!/bin/sh\n# /srv/bbs/bin/call-hook");
  if (start == std::string::npos) return "";
  const std::size_t end = guide.find("```", start);
  return guide.substr(start, end - start);
}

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
  EXPECT_NE(NodeLog().find("Adding : JOHN SMITH (User #1)"), std::string::npos) << NodeLog();
  EXPECT_EQ(NodeLog().find("TZ \""), std::string::npos) << "the guide's zone is one the host reads: " << NodeLog();
  EXPECT_EQ(Logged(), "");
}

TEST_F(GuideHook, LogsAFailingRunAndLetsTheSessionGoOn) {
  fs::create_directories(log_dir);
  fs::remove(node / "door.sys");
  const auto r = Hook("logon");
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(NodeLog().find("Runtime error 002 at "), std::string::npos) << NodeLog();
  EXPECT_NE(Logged().find("node 1 logon: exit code 2"), std::string::npos) << Logged();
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
