// The built program on a real terminal (tmux, 80x25): the menu screen, its
// keys and mouse, the dialogs' saving, Go, and the terminal given back
// however the program ends. Also what it says where no terminal is.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <regex>

#include "common/record_layout.h"
#include "fixtures/quorvane/installation.h"
#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "quorvane/core/list_settings.h"
#include "tests/quorvane/shell/terminal_run.h"
#include "tests/quorvane/shell/tmux_session.h"
#include "tests/support/run_program.h"
#include "tests/support/unprivileged.h"

namespace {

using shelltest::Lines;
using shelltest::ShellQuote;
using shelltest::TerminalRun;
using shelltest::TmuxSession;

// NEW.ZIP is dated by counting back from the current day, so its age stays the same on whichever
// day the tests run.
quorvane_fixtures::Installation Board() {
  quorvane_fixtures::Installation installation = quorvane_fixtures::BoardUnderCBbs();
  installation.areas.push_back({"Files",
                                "FILES",
                                "C:\\BBS\\",
                                10,
                                {{"ONE.ZIP", "The first", 12, 3},
                                 {"TWO.ARJ", "The second", 40, 9},
                                 {"NEW.ZIP", "Fresh", 1, 1, quorvane_fixtures::DateDaysAgo(1)}}});
  return installation;
}

TEST_F(TerminalRun, MenuScreenF10AndAltXGiveTheTerminalBack) {
  StartProgram();
  ASSERT_TRUE(tmux.WaitFor("Configure")) << tmux.Screen();
  const auto rows = Lines(tmux.Screen());
  // An assertion rather than an expectation, because the checks below index up to rows[24] and a
  // shorter capture would be read past its end.
  ASSERT_GE(rows.size(), 25u);
  EXPECT_EQ(rows[0], "  \u2261  Configure  Go");  // tmux drops the trailing blanks
  // The shade character takes three bytes in UTF-8, so the expected row is built by appending it
  // 80 times; std::string's fill constructor repeats only a single char.
  EXPECT_EQ(
      rows[1], std::string() + [] {
        std::string s;
        for (int i = 0; i < 80; ++i) s += "\u2591";
        return s;
      }());
  EXPECT_NE(rows[24].find("F10 Menu"), std::string::npos) << rows[24];
  tmux.Keys({"F10", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("About Quorvane")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Quit to DOS  Alt-X"), std::string::npos);
  // Two Esc keys arriving together are two Esc keys, not an Alt key.
  tmux.Burst({"Escape", "Escape"});
  ASSERT_TRUE(tmux.WaitUntilGone("About Quorvane"));
  tmux.Keys({"M-x"});
  EXPECT_EQ(ExitCode(), 0);
  EXPECT_TRUE(ModesRestored());
  ExpectMenuGone();
}

TEST_F(TerminalRun, QuitToDosFromTheMenu) {
  StartProgram();
  ASSERT_TRUE(tmux.WaitFor("Configure"));
  tmux.Keys({"F10", "Enter", "q"});
  EXPECT_EQ(ExitCode(), 0);
  EXPECT_TRUE(ModesRestored());
}

TEST_F(TerminalRun, HotLettersOpenTheDialogs) {
  StartProgram();
  ASSERT_TRUE(tmux.WaitFor("Configure"));
  tmux.Keys({"M-c"});
  ASSERT_TRUE(tmux.WaitFor("Quorvane 2.0 configuration menu")) << tmux.Screen();
  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitUntilGone("configuration menu"));
  tmux.Keys({"F10", "c"});
  ASSERT_TRUE(tmux.WaitFor("configuration menu"));
  tmux.Keys({"Escape", "F10", "Enter", "a"});
  ASSERT_TRUE(tmux.WaitFor("Quorvane 2.0 ")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find(" OK "), std::string::npos) << tmux.Screen();
  tmux.Keys({"Enter", "M-x"});
  EXPECT_EQ(ExitCode(), 0);
}

// One way of closing the configuration dialog. The callback takes the session as an argument
// because the parameter values are built before any fixture, and so any session, exists. The name
// only labels failures.
struct CloseWay {
  const char* name;
  std::function<void(TmuxSession&)> close;
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the one TerminalRun already has.
class ConfigureSaves : public TerminalRun, public ::testing::WithParamInterface<CloseWay> {};

// Closing never discards here: Esc and the close icon must leave the same edits in the settings
// file as the Save button does.
TEST_P(ConfigureSaves, EditsHoweverItCloses) {
  StartProgram();
  ASSERT_TRUE(tmux.WaitFor("Configure"));
  tmux.Keys({"M-c"});
  ASSERT_TRUE(tmux.WaitFor("configuration menu"));
  tmux.Text("C:\\BBS\\");
  tmux.Keys({"Tab"});
  tmux.Text("C:\\BBS\\HDR.TXT");
  // Three Tabs pass over two stops without typing in them; ClrListPath is expected to come back
  // empty below.
  tmux.Keys({"Tab", "Tab", "Tab"});
  tmux.Text("14");
  // Waiting for the last digits beside their label shows that all the typing has been handled, and
  // in the right field, before the dialog is closed.
  ASSERT_TRUE(tmux.WaitFor("files: 14")) << tmux.Screen();
  GetParam().close(tmux);
  ASSERT_TRUE(tmux.WaitUntilGone("configuration menu")) << GetParam().name;
  tmux.Keys({"M-x"});
  ASSERT_EQ(ExitCode(), 0);
  // Read after the program has ended, so these values come from what it saved and not from what
  // the dialog still showed.
  const quorvane::ListSettings s = SavedSettings();
  EXPECT_EQ(s.BoardsPath.view(), "C:\\BBS\\") << GetParam().name;
  EXPECT_EQ(s.HeaderFile.view(), "C:\\BBS\\HDR.TXT");
  EXPECT_EQ(s.ClrListPath.view(), "");
  EXPECT_EQ(s.NewFileDays, 14);
}

// The dialog's top-left corner is at screen (9,5): the close icon at
// (11..13,5), the Save button at (34..43,16..17).
INSTANTIATE_TEST_SUITE_P(Ways, ConfigureSaves,
                         ::testing::Values(CloseWay{"Esc", [](TmuxSession& session) { session.Keys({"Escape"}); }},
                                           CloseWay{"close icon", [](TmuxSession& session) { session.Click(12, 5); }},
                                           CloseWay{"Save", [](TmuxSession& session) { session.Click(38, 16); }}));

// The expected output is not written down here. Two directories get the same installation, one is
// processed by an AUTO run and the other through the menu, and the resulting files must agree byte
// for byte.
TEST_F(TerminalRun, GoWritesWhatAnUnattendedRunWrites) {
  const auto unattended = dir / "auto";
  const auto shell = dir / "shell";
  std::filesystem::create_directories(unattended);
  std::filesystem::create_directories(shell);
  quorvane_fixtures::WriteInstallation(Board(), Layout(unattended));
  quorvane_fixtures::WriteInstallation(Board(), Layout(shell));
  const auto r = testsupport::RunProgram({{testsupport::BuiltProgram("quorvane").string(), "AUTO"},
                                          {"DOSDRIVE_C=" + (unattended / "C").string()},
                                          {},
                                          "",
                                          unattended});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  StartProgram(shell);
  ASSERT_TRUE(tmux.WaitFor("Configure"));
  // Go twice: the second run rewrites the same files.
  tmux.Keys({"M-g", "F10", "g", "M-x"});
  ASSERT_EQ(ExitCode(shell), 0);
  EXPECT_TRUE(ModesRestored(shell));
  // The names are DOS paths as the program knows them; each directory's own Layout turns them into
  // host files, so one name leads to two different files to compare.
  for (const char* name : {"FList.txt", "C:\\BBS\\TOP10.MSG", "C:\\BBS\\TOP10.CLR"}) {
    const std::string expected = fixtures::ReadFile(Layout(unattended).HostPathOf(name));
    // Without this check two empty files would count as a match.
    EXPECT_FALSE(expected.empty()) << name;
    EXPECT_EQ(fixtures::ReadFile(Layout(shell).HostPathOf(name)), expected) << name;
  }
}

// The installation is written whole and then loses only FBOARDS.DAT, so nothing else can account
// for the exit code and the message.
TEST_F(TerminalRun, GoWithoutBoardsFileEndsOnThePlainScreenWithCode2) {
  quorvane_fixtures::WriteInstallation(Board(), Layout(dir.path()));
  std::filesystem::remove(Layout(dir.path()).HostPathOf("C:\\BBS\\FBOARDS.DAT"));
  StartProgram();
  ASSERT_TRUE(tmux.WaitFor("Configure"));
  tmux.Keys({"M-g"});
  EXPECT_EQ(ExitCode(), 2);
  EXPECT_TRUE(ModesRestored());
  ExpectModesGivenBack();
  const std::string screen = tmux.Screen();
  EXPECT_NE(screen.find("File not found: C:\\BBS\\FBOARDS.DAT"), std::string::npos) << screen;
  ExpectMenuGone();
}

TEST_F(TerminalRun, FailedSaveReportsOnThePlainScreen) {
  // A directory where FList.cnf belongs: it cannot be read, nor replaced.
  std::filesystem::create_directory(dir / "FList.cnf");
  StartProgram();
  ASSERT_TRUE(tmux.WaitFor("Configure"));
  // Nothing is edited: closing the dialog with Esc is enough to start a save.
  tmux.Keys({"M-c", "Escape"});
  const int code = ExitCode();
  // Other tests here expect 1 for an unusable terminal and 2 for a missing boards file, so a
  // failed save has to be told apart from both.
  EXPECT_GT(code, 2);
  EXPECT_TRUE(ModesRestored());
  ExpectModesGivenBack();
  const std::string screen = tmux.Screen();
  // The number is padded to three digits: 5 gets both zeros and reads 005, 21 gets one and reads
  // 021, and 103 gets none.
  EXPECT_NE(screen.find("Runtime error " + std::string(code < 100 ? "0" : "") + std::string(code < 10 ? "0" : "") +
                        std::to_string(code) + " at "),
            std::string::npos)
      << screen;
  ExpectMenuGone();
}

TEST_F(TerminalRun, FatalSignalGivesTheTerminalBack) {
  StartProgram();
  ASSERT_TRUE(tmux.WaitFor("Configure"));
  const int pid = tmux.ChildPid();
  // kill() treats 0 as the caller's own process group and -1 as every process it may signal, so a
  // failed lookup must stop the test before the next line.
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  // A shell reports death by a signal as 128 plus its number, which makes 143 for SIGTERM.
  EXPECT_EQ(ExitCode(), 128 + SIGTERM);
  EXPECT_TRUE(ModesRestored());
  ExpectModesGivenBack();
  ASSERT_TRUE(tmux.WaitUntilGone("Configure"));
  ExpectMenuGone();
}

TEST_F(TerminalRun, FollowsAResizedTerminal) {
  StartProgram();
  ASSERT_TRUE(tmux.WaitFor("Configure"));
  tmux.Resize(100, 30);
  bool redrawn = false;
  // Polls up to 200 times with 20 ms between tries, roughly four seconds of waiting, and stops at
  // the first capture that has the new layout.
  for (int i = 0; i < 200 && !redrawn; ++i) {
    const auto rows = Lines(tmux.Screen());
    // The status line moves from row 24 to row 29. The size test comes first so that rows[29] is
    // read only when it exists.
    redrawn = rows.size() >= 30 && rows[29].find("F10 Menu") != std::string::npos;
    if (!redrawn) usleep(20000);
  }
  EXPECT_TRUE(redrawn) << tmux.Screen();
  // Opened after the resize, the dialog must use the new size: 20 more columns move its left edge
  // by half of that, from 9 to 19.
  tmux.Keys({"M-c"});
  ASSERT_TRUE(tmux.WaitFor("configuration menu"));
  // Centred on the 100x28 desktop: the frame's corner at (19,8).
  const auto rows = Lines(tmux.Screen());
  ASSERT_GT(rows.size(), 8u);
  // Looks for the double-line corner anywhere in row 8, so the height is checked but not the
  // column.
  EXPECT_NE(rows[8].find("\u2554"), std::string::npos) << rows[8];
  tmux.Keys({"Escape", "M-x"});
  EXPECT_EQ(ExitCode(), 0);
}

TEST_F(TerminalRun, NoColorMeansMonochrome) {
  // Matches an SGR sequence that sets one of the eight basic colours, 30 to 37 or 40 to 47.
  // ESC[0;34m matches, while plain bold, ESC[1m, and the default colour, ESC[39m, do not.
  const std::regex colour("\x1b\\[[0-9;]*(3|4)[0-7](;|m)");
  // The run without NO_COLOR must match the pattern, which proves that the pattern can find this
  // program's colours; otherwise the monochrome run could pass for no reason.
  for (const bool no_color : {false, true}) {
    TmuxSession own;
    const auto at = dir / (no_color ? "mono" : "colour");
    std::filesystem::create_directories(at);
    const std::string bin = ShellQuote(testsupport::BuiltProgram("quorvane").string());
    // The sleep keeps the pane's shell command from ending together with the program.
    own.Start(at, std::string(no_color ? "NO_COLOR=1 " : "") + bin + "; exec sleep 600");
    ASSERT_TRUE(own.WaitFor("Configure"));
    const std::string escapes = own.ScreenWithColours();
    EXPECT_EQ(std::regex_search(escapes, colour), !no_color) << escapes.substr(0, 400);
    own.Keys({"M-x"});
  }
}

TEST_F(TerminalRun, UnusableTerminalTypeIsSaidInOneLine) {
  StartProgram(dir.path(), "TERM=dumb");
  EXPECT_EQ(ExitCode(), 1);
  const std::string err = fixtures::ReadFile(dir / "stderr.txt");
  EXPECT_NE(err.find("cannot place the cursor"), std::string::npos) << err;
  EXPECT_NE(err.find("FList.cnf was not found in " + dir.path().string()), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// FList.cnf as the settings case leaves it: "" none, "file", "read-only",
// "unreadable" (mode 0: the line names why, not a missing file) or "folder".
struct NoTerminalCase {
  const char* what;
  std::string settings;
  const char* says;
  // googletest finds this by argument-dependent lookup and prints the short label instead of the
  // bytes of the struct.
  friend void PrintTo(const NoTerminalCase& c, std::ostream* os) { *os << c.what; }
};

class NoTerminal : public ::testing::TestWithParam<NoTerminalCase> {};

TEST_P(NoTerminal, OnePlainLineAndANonZeroCode) {
  const NoTerminalCase& c = GetParam();
  // Root bypasses the permission bits, so under root these two cases would behave like an ordinary
  // file unless the program runs as another user.
  const bool as_nobody = (c.settings == "read-only" || c.settings == "unreadable") && testsupport::RunningAsRoot();
  if (as_nobody && !testsupport::CanRunAsNobody())
    GTEST_SKIP() << "root may read and write any file, and setpriv is missing to run as nobody";
  fixtures::ScratchDir dir;
  // The "file", "read-only" and "unreadable" cases all write the same contents; only the mode set
  // further down tells them apart.
  if (c.settings == "folder") std::filesystem::create_directory(dir / "FList.cnf");
  else if (!c.settings.empty()) fixtures::WriteFile(dir / "FList.cnf", std::string(210, '\0'));
  if (as_nobody) testsupport::GiveToNobody(dir.path());
  // Still works after the directory has been given away, since only root takes that path and root
  // may change the mode of files it does not own.
  if (c.settings == "read-only") ::chmod((dir / "FList.cnf").c_str(), 0444);
  if (c.settings == "unreadable") ::chmod((dir / "FList.cnf").c_str(), 0);
  std::vector<std::string> args = {testsupport::BuiltProgram("quorvane").string()};
  if (as_nobody) args = testsupport::AsNobody(args);
  const auto r = testsupport::RunProgram({args, {}, {}, "", dir.path()});
  EXPECT_NE(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("not a terminal"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // Without a terminal the program must refuse, not quietly fall back to generating the list.
  EXPECT_FALSE(std::filesystem::exists(dir / "FList.txt"));
}

// The label becomes part of the test's name, where googletest accepts only letters, digits and
// underscores. A read-only file expects the same text as an ordinary one, because reading it is
// enough here.
INSTANTIATE_TEST_SUITE_P(
    Settings, NoTerminal,
    ::testing::Values(NoTerminalCase{"missing", "", "FList.cnf was not found in "},
                      NoTerminalCase{"read", "file", "\"quorvane AUTO\""},
                      NoTerminalCase{"read_only_is_read", "read-only", "\"quorvane AUTO\""},
                      NoTerminalCase{"unreadable", "unreadable",
                                     "is there but cannot be opened: Permission denied (let the user who runs "
                                     "quorvane read it"},
                      NoTerminalCase{"a_folder", "folder", "cannot be opened: it is a folder (move it away"}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

}  // namespace
