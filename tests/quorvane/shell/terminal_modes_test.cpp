// The terminal modes of the built program as tmux itself holds them for its
// pane: the mouse asked for while the menu screen is open (under every
// TERM), given back however the program ends, and a click that comes
// through tmux's own mouse handling, which passes it on only to a program
// that has asked for the mouse.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/quorvane/shell/terminal_run.h"

namespace {

using shelltest::TerminalRun;

struct TermCase {
  const char* term;
  // What the terminal's description has: a way to hide the cursor (civis),
  // keypad transmit (smkx) and an alternate screen (smcup).
  bool hides_cursor;
  bool keypad;
  bool alternate_screen;
};

constexpr TermCase kTerms[] = {
    {"xterm-256color", true, true, true},
    {"screen-256color", true, true, true},
    {"linux", true, false, false},
    {"vt100", false, true, false},
};

void PrintTo(const TermCase& c, std::ostream* os) { *os << c.term; }

class ModesUnderTerm : public TerminalRun, public ::testing::WithParamInterface<TermCase> {};

TEST_P(ModesUnderTerm, SetWhileTheMenuScreenIsOpenAndGivenBackAtTheEnd) {
  const TermCase& c = GetParam();
  StartProgram(dir.path(), std::string("TERM=") + c.term);
  ASSERT_TRUE(tmux.WaitFor("Configure")) << c.term << "\n" << tmux.Screen();
  const auto open = MenuScreenModes(c.hides_cursor, c.keypad, c.alternate_screen);
  EXPECT_EQ(tmux.WaitForModes(open), open) << c.term;
  // Still so with a dialog open and closed again.
  tmux.Keys({"M-c"});
  ASSERT_TRUE(tmux.WaitFor("configuration menu")) << c.term;
  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitUntilGone("configuration menu")) << c.term;
  EXPECT_EQ(tmux.Modes(), open) << c.term;
  tmux.Keys({"M-x"});
  ASSERT_EQ(ExitCode(), 0) << c.term;
  ExpectModesGivenBack();
}

INSTANTIATE_TEST_SUITE_P(Terms, ModesUnderTerm, ::testing::ValuesIn(kTerms), [](const auto& test_info) {
  std::string name = test_info.param.term;
  for (char& ch : name)
    if (ch == '-') ch = '_';
  return name;
});

TEST_F(TerminalRun, ClicksComeThroughTmuxsOwnMouseHandling) {
  StartProgram();
  tmux.AttachMouseClient();
  ASSERT_TRUE(tmux.WaitFor("Configure")) << tmux.Screen();
  // Configure in the menu bar, then the dialog's close icon at (12,5).
  tmux.ClientClick(5, 0);
  ASSERT_TRUE(tmux.WaitFor("configuration menu")) << "the click on Configure did not arrive\n" << tmux.Screen();
  tmux.ClientClick(12, 5);
  ASSERT_TRUE(tmux.WaitUntilGone("configuration menu")) << tmux.Screen();
  // The ≡ menu, then its Quit to DOS item on row 4.
  tmux.ClientClick(2, 0);
  ASSERT_TRUE(tmux.WaitFor("Quit to DOS")) << tmux.Screen();
  tmux.ClientClick(5, 4);
  EXPECT_EQ(ExitCode(), 0);
  EXPECT_EQ(fixtures::ReadFile(dir / "FList.cnf").size(), 210u) << "closing the dialog saves the settings";
  EXPECT_TRUE(ModesRestored());
  ExpectModesGivenBack();
}

}  // namespace
