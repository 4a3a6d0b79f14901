// Configuration mode typed at a terminal: arrow and function keys pressed
// while typing the paths are not stored with them.
#include "hobrin_run.h"
#include "tests/support/run_in_terminal.h"

namespace {

TEST_F(HobrinRun, ConfigurationOnATerminalStoresNoKeySequences) {
  const auto r = testsupport::RunInTerminal({{program.string(), "/C"},
                                             {"TERM=xterm", "LC_ALL=C.UTF-8"},
                                             {},
                                             "d:\\fd\x1b[D\x1b[C\r\x1b[A\x1bOPe:\\bbs\x1b[15~\r",
                                             dir / "node"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const hobrin::SettingsBlock stored = hobrin_fixtures::ReadExecutableSettings(program);
  EXPECT_EQ(stored.FdPath.view(), "D:\\FD\\");
  EXPECT_EQ(stored.BbsPath.view(), "E:\\BBS\\");
}

}  // namespace
