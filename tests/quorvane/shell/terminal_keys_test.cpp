// The keys of every common terminal on the built program in tmux, whatever
// TERM names: Home and End of each family of terminals edit a field of the
// configuration dialog, F10 opens the menu, bytes that are not UTF-8 are
// typed rather than ending the input, and the screen is left clean where
// the terminal has no alternate screen.
#include <gtest/gtest.h>

#include <string>

#include "tests/quorvane/shell/terminal_run.h"

namespace {

using shelltest::TerminalRun;

struct Family {
  const char* name;
  const char* home;  // hex bytes
  const char* end;
};

// What each kind of terminal sends for Home and End.
constexpr Family kFamilies[] = {
    {"xterm, normal cursor mode", "1b 5b 48", "1b 5b 46"},
    {"xterm, application cursor mode", "1b 4f 48", "1b 4f 46"},
    {"PuTTY, VT220, Linux console, screen, tmux", "1b 5b 31 7e", "1b 5b 34 7e"},
    {"rxvt", "1b 5b 37 7e", "1b 5b 38 7e"},
    {"ANSI-BBS", "1b 5b 48", "1b 5b 4b"},
};

class KeysUnderTerm : public TerminalRun, public ::testing::WithParamInterface<const char*> {};

TEST_P(KeysUnderTerm, F10AndEveryHomeAndEndEditTheDialog) {
  const std::string term = GetParam();
  StartProgram(dir.path(), "TERM=" + term);
  ASSERT_TRUE(tmux.WaitFor("Configure")) << term << "\n" << tmux.Screen();
  tmux.Keys({"F10", "Enter"});
  ASSERT_TRUE(tmux.WaitFor("About Quorvane")) << term << ": F10 did not open the menu\n" << tmux.Screen();
  tmux.Keys({"Escape", "Escape"});
  ASSERT_TRUE(tmux.WaitUntilGone("About Quorvane")) << term;

  tmux.Keys({"M-c"});
  ASSERT_TRUE(tmux.WaitFor("configuration menu")) << term << "\n" << tmux.Screen();
  tmux.Text("x");
  // Each family puts its letter before the text with Home and after it
  // with End; a key taken for Esc would close the dialog, one swallowed
  // would leave the letter in the wrong place.
  std::string expected = "x";
  char letter = 'A';
  for (const Family& f : kFamilies) {
    tmux.Bytes(f.home);
    tmux.Text(std::string(1, letter));
    tmux.Bytes(f.end);
    tmux.Text(std::string(1, static_cast<char>(letter + 'a' - 'A')));
    expected = std::string(1, letter) + expected + static_cast<char>(letter + 'a' - 'A');
    ++letter;
    ASSERT_TRUE(tmux.WaitFor("FBOARDS.DAT: " + expected)) << term << ", " << f.name << "\n" << tmux.Screen();
  }
  // The close icon: the mouse too works whatever TERM says.
  tmux.Click(12, 5);
  ASSERT_TRUE(tmux.WaitUntilGone("configuration menu")) << term << "\n" << tmux.Screen();
  tmux.Keys({"M-x"});
  ASSERT_EQ(ExitCode(), 0) << term;
  EXPECT_EQ(SavedSettings().BoardsPath.view(), expected) << term;
  EXPECT_TRUE(ModesRestored()) << term;
  // The menu screen and its status line are gone, with or without an
  // alternate screen in the terminal's description (vt100 and linux have
  // none).
  ASSERT_TRUE(tmux.WaitUntilGone("F10 Menu")) << term << "\n" << tmux.Screen();
  ExpectMenuGone();
}

INSTANTIATE_TEST_SUITE_P(Terms, KeysUnderTerm,
                         ::testing::Values("xterm-256color", "linux", "screen-256color", "vt100"));

TEST_F(TerminalRun, BytesThatAreNotUtf8AreTypedAndNothingFreezes) {
  StartProgram(dir.path(), "TERM=xterm-256color");
  ASSERT_TRUE(tmux.WaitFor("Configure"));
  tmux.Keys({"M-c"});
  ASSERT_TRUE(tmux.WaitFor("configuration menu"));
  tmux.Bytes("d2");  // an 8-bit Meta key, or a terminal not set to UTF-8
  tmux.Bytes("ff");
  tmux.Bytes("c3 61");  // a UTF-8 lead byte, then a letter
  // A mouse report that never ends, then a pause: the key after it counts.
  tmux.Bytes("1b 5b 3c 30 3b 31 32", 400);
  tmux.Text("b");
  // An unknown but complete sequence is swallowed whole.
  tmux.Bytes("1b 5b 3f 31 3b 32 63");
  tmux.Text("c");
  // CP437 0xC3 shows as a box piece, then the letters typed after it.
  ASSERT_TRUE(tmux.WaitFor("\u251C"
                           "abc"))
      << tmux.Screen();
  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitUntilGone("configuration menu")) << tmux.Screen();
  tmux.Keys({"M-x"});
  ASSERT_EQ(ExitCode(), 0);
  EXPECT_EQ(SavedSettings().BoardsPath.view(), "\xd2\xff\xc3"
                                               "abc");
}

}  // namespace
