// The menu screen: what it shows, how its commands are handled, and the
// order of its event handling.
#include "quorvane/shell/list_shell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "quorvane/shell/shell_commands.h"
#include "tests/quorvane/shell/shell_harness.h"
#include "tests/support/screen_picture.h"
#include "tui/keys.h"

namespace {

using shelltest::ShellHarness;

// The menu screen's colours, as PC attributes.
const screentest::Legend kShellColors{
    {'m', 0x70},  // black on light grey: menu bar, status line
    {'h', 0x74},  // red on light grey: their hot letters and keys
    {'d', 0x71},  // blue on light grey: the desktop
    {'x', 0x08},  // dark grey on black: shadow
    {'C', 0x3F},  // white on cyan: the about box's frame
    {'j', 0x3A},  // light green on cyan: its close icon
    {'c', 0x30},  // black on cyan: inside it
    {'y', 0x3E},  // yellow on cyan: the product line
    {'e', 0x2F},  // white on green: the focused OK button
};

// The whole screen: menu bar with its hot letters, the desktop, and the
// status line with its keys, nothing else anywhere.
TEST_F(ShellHarness, MenuScreenTexts) {
  using screentest::Repeat;
  shell.Redraw();
  screentest::Picture whole{{0, 0}, {}, {}, kShellColors};
  whole.text.push_back("  ≡  Configure  Go" + Repeat(" ", 62));
  whole.colors.push_back("mmmmmhmmmmmmmmmmhm" + Repeat("m", 62));
  for (int y = 1; y < 24; ++y) {
    whole.text.push_back(Repeat("░", 80));
    whole.colors.push_back(Repeat("d", 80));
  }
  whole.text.push_back(" Quorvane 2.0  │  F10 Menu  Alt-X Quit" + Repeat(" ", 42));
  whole.colors.push_back("mmmmmmmmmmmmmmmmmmhhhmmmmmmmhhhhhmmmmm" + Repeat("m", 42));
  EXPECT_TRUE(screentest::Shows(screen.Screen(), whole));
}

TEST_F(ShellHarness, SystemMenuHoldsAboutASeparatorAndQuit) {
  const tui::Menu& bar = shell.TheMenuBar()->Items();
  ASSERT_EQ(bar.size(), 3u);
  EXPECT_EQ(bar[0].name, "\xF0");
  EXPECT_TRUE(bar[0].is_submenu);
  ASSERT_EQ(bar[0].items.size(), 3u);
  EXPECT_EQ(bar[0].items[0].name, "~A~bout Quorvane");
  EXPECT_EQ(bar[0].items[0].command, 100);
  EXPECT_TRUE(bar[0].items[1].IsSeparator());
  EXPECT_EQ(bar[0].items[2].name, "~Q~uit to DOS");
  EXPECT_EQ(bar[0].items[2].command, 1);
  EXPECT_EQ(bar[0].items[2].key_code, 0x2D00);
  EXPECT_EQ(bar[0].items[2].shortcut_text, "Alt-X");
  EXPECT_EQ(bar[1].name, "~C~onfigure");
  EXPECT_EQ(bar[1].command, 101);
  EXPECT_EQ(bar[2].name, "~G~o");
  EXPECT_EQ(bar[2].command, 103);
  const auto& defs = shell.TheStatusLine()->Defs();
  ASSERT_EQ(defs.size(), 1u);
  EXPECT_EQ(defs[0].min_context, 0);
  EXPECT_EQ(defs[0].max_context, 0xFFFF);
  ASSERT_EQ(defs[0].items.size(), 8u);
  EXPECT_EQ(defs[0].items[0].key_code, 0);
  EXPECT_EQ(defs[0].items[0].command, 0);
}

// After Go the status line tells what was written and when; the next
// command gives it back its usual text. A fresh screen never claims a Go.
TEST_F(ShellHarness, StatusLineTellsWhatGoWroteUntilTheNextCommand) {
  shell.Redraw();
  EXPECT_EQ(Row(24).find("written"), std::string::npos) << Row(24);
  tui::Event go = tui::Event::Command(quorvane::CommandGo);
  shell.HandleEvent(go);
  shell.Redraw();
  EXPECT_EQ(go_count, 1);
  EXPECT_TRUE(std::regex_search(Row(24), std::regex("^ FList\\.txt, TOP10\\.MSG, TOP10\\.CLR written at "
                                                    "[0-2][0-9]:[0-5][0-9]:[0-5][0-9]  \u2502  F10 Menu  Alt-X Quit")))
      << Row(24);
  screen.PushKey(tui::kKbEsc);  // closes the about box
  tui::Event about = tui::Event::Command(quorvane::CommandAbout);
  shell.HandleEvent(about);
  shell.Redraw();
  EXPECT_TRUE(Row(24).starts_with(" Quorvane 2.0  \u2502  F10 Menu  Alt-X Quit")) << Row(24);
  tui::Event again = tui::Event::Command(quorvane::CommandGo);
  shell.HandleEvent(again);
  shell.Redraw();
  EXPECT_NE(Row(24).find("written at "), std::string::npos) << "each Go tells again: " << Row(24);
}

// Configure saves FList.cnf however the dialog closes; the status line then
// says so, and where, until the next command.
TEST_F(ShellHarness, StatusLineTellsWhereConfigureSavedTheSettings) {
  screen.PushKey(tui::kKbEsc);  // closes the dialog: FList.cnf is saved
  tui::Event configure = tui::Event::Command(quorvane::CommandConfigure);
  shell.HandleEvent(configure);
  shell.Redraw();
  ASSERT_EQ(FileBytes().size(), 210u) << "the dialog saved FList.cnf";
  std::string folder = std::filesystem::current_path().string();
  if (folder.size() > 24) folder = "..." + folder.substr(folder.size() - 21);
  EXPECT_TRUE(std::regex_search(Row(24), std::regex("^ FList\\.cnf saved in ([^ ]+) at [0-2][0-9]:[0-5][0-9]:[0-5][0-9]"
                                                    "  \u2502  F10 Menu  Alt-X Quit")))
      << Row(24);
  EXPECT_NE(Row(24).find(" saved in " + folder + " at "), std::string::npos) << folder << "\n" << Row(24);
  tui::Event go = tui::Event::Command(quorvane::CommandGo);
  shell.HandleEvent(go);
  shell.Redraw();
  EXPECT_EQ(Row(24).find("saved"), std::string::npos) << "the next command gives the line back: " << Row(24);
}

struct CommandCase {
  std::uint16_t command;
  bool handled;
  int go_runs;
};

class ShellCommand : public ShellHarness, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ShellCommand, HandledByListShellOnlyWhenItsOwn) {
  const CommandCase& c = GetParam();
  screen.PushKey(tui::kKbEsc);  // closes a dialog, if one opened
  tui::Event e = tui::Event::Command(c.command);
  shell.HandleEvent(e);
  if (c.handled) {
    EXPECT_EQ(e.kind, tui::kEvNothing);
    EXPECT_EQ(e.handler, &shell);
  } else {
    EXPECT_EQ(e.kind, tui::kEvCommand);
    EXPECT_EQ(e.command, c.command);
    EXPECT_EQ(e.handler, nullptr);
  }
  EXPECT_EQ(go_count, c.go_runs);
  EXPECT_EQ(screen.ScriptDone(), c.command == quorvane::CommandAbout || c.command == quorvane::CommandConfigure);
  EXPECT_EQ(std::filesystem::exists(dir / "FList.cnf"), c.command == quorvane::CommandConfigure);
}

INSTANTIATE_TEST_SUITE_P(Numbers, ShellCommand,
                         ::testing::Values(CommandCase{100, true, 0}, CommandCase{101, true, 0},
                                           CommandCase{103, true, 1}, CommandCase{102, false, 0},
                                           CommandCase{104, false, 0}, CommandCase{tui::kCmZoom, false, 0}));

TEST_F(ShellHarness, QuitIsHandledByTheFrameworkFirst) {
  tui::Event e = tui::Event::Command(quorvane::CommandQuit);
  shell.HandleEvent(e);
  EXPECT_EQ(e.kind, tui::kEvNothing);
  ASSERT_TRUE(shell.EndState().has_value());
  EXPECT_EQ(*shell.EndState(), tui::kCmQuit);
}

struct KeysCase {
  const char* what;
  std::function<void(tui::HeadlessBackend&)> keys;
  int go_runs;
  bool saved;  // the configuration dialog was opened and closed
  bool about;  // the about box was seen
};

class MenuScreenKeys : public ShellHarness, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(MenuScreenKeys, ReachTheirCommands) {
  bool about_seen = false;
  GetParam().keys(screen);
  screen.PushStep([&] { about_seen = Row(8).find("Quorvane 2.0") != std::string::npos; });
  screen.PushKey(tui::kKbEsc);
  screen.PushKey(tui::kKbAltX);
  screen.PushKey(tui::AltCode('G'));  // never read: Alt-X ended the loop
  EXPECT_EQ(shell.Run(), tui::kCmQuit);
  EXPECT_EQ(go_count, GetParam().go_runs) << GetParam().what;
  EXPECT_EQ(std::filesystem::exists(dir / "FList.cnf"), GetParam().saved) << GetParam().what;
  EXPECT_EQ(about_seen, GetParam().about) << GetParam().what;
}

// The about box lands at (18,6) of the desktop: its text on screen row 8.
INSTANTIATE_TEST_SUITE_P(
    Ways, MenuScreenKeys,
    ::testing::Values(KeysCase{"Alt-G", [](auto& s) { s.PushKey(tui::AltCode('G')); }, 1, false, false},
                      KeysCase{"Alt-C", [](auto& s) { s.PushKey(tui::AltCode('C')); }, 0, true, false},
                      KeysCase{"F10, G",
                               [](auto& s) {
                                 s.PushKey(tui::kKbF10);
                                 s.PushText("g");
                               },
                               1, false, false},
                      KeysCase{"F10, Right, Right, Enter",
                               [](auto& s) {
                                 s.PushKey(tui::kKbF10);
                                 s.PushKey(tui::kKbRight);
                                 s.PushKey(tui::kKbRight);
                                 s.PushKey(tui::kKbEnter);
                               },
                               1, false, false},
                      KeysCase{"F10, Enter, A",
                               [](auto& s) {
                                 s.PushKey(tui::kKbF10);
                                 s.PushKey(tui::kKbEnter);
                                 s.PushText("a");
                               },
                               0, false, true},
                      KeysCase{"click on Go twice",
                               [](auto& s) {
                                 s.PushClick({16, 0});
                                 s.PushClick({16, 0});
                               },
                               2, false, false},
                      KeysCase{"click on the menu sign, then About",
                               [](auto& s) {
                                 s.PushClick({2, 0});
                                 s.PushClick({4, 2});
                               },
                               0, false, true},
                      KeysCase{"a plain G does nothing", [](auto& s) { s.PushText("g"); }, 0, false, false}));

TEST_F(ShellHarness, QuitFromTheMenuItem) {
  screen.PushKey(tui::kKbF10);
  screen.PushKey(tui::kKbEnter);
  screen.PushText("q");
  screen.PushKey(tui::AltCode('G'));
  EXPECT_EQ(shell.Run(), tui::kCmQuit);
  EXPECT_EQ(go_count, 0);
  EXPECT_FALSE(screen.ScriptDone());
}

// The about box, centred, with its shadow over the desktop: frame, close
// icon, the product line in its own colour, the focused OK button.
TEST_F(ShellHarness, AboutBoxPicture) {
  tui::CellBuffer shot;
  screen.Push(tui::Event::Command(quorvane::CommandAbout));
  screen.PushStep([&] { shot = screen.Screen(); });
  screen.PushKey(tui::kKbEnter);  // the focused OK button
  shell.Run();
  const screentest::Picture about{{17, 6},
                                  {
                                      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                      "░╔═[■]═════════════════════════════════════╗░░",
                                      "░║        Quorvane 2.0                     ║░░",
                                      "░║                                         ║░░",
                                      "░║                                         ║░░",
                                      "░║                                         ║░░",
                                      "░║                                         ║░░",
                                      "░║                                         ║░░",
                                      "░║                                         ║░░",
                                      "░║                  OK   ▄                 ║░░",
                                      "░║                 ▀▀▀▀▀▀▀                 ║░░",
                                      "░╚═════════════════════════════════════════╝░░",
                                      "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                  },
                                  {
                                      "dddddddddddddddddddddddddddddddddddddddddddddd",
                                      "dCCCjCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCdd",
                                      "dCccccccccyyyyyyyyyyyyyyyyyyyyyyyyyccccccccCxx",
                                      "dCcccccccccccccccccccccccccccccccccccccccccCxx",
                                      "dCcccccccccccccccccccccccccccccccccccccccccCxx",
                                      "dCcccccccccccccccccccccccccccccccccccccccccCxx",
                                      "dCcccccccccccccccccccccccccccccccccccccccccCxx",
                                      "dCcccccccccccccccccccccccccccccccccccccccccCxx",
                                      "dCcccccccccccccccccccccccccccccccccccccccccCxx",
                                      "dCcccccccccccccccceeeeeeeccccccccccccccccccCxx",
                                      "dCcccccccccccccccccccccccccccccccccccccccccCxx",
                                      "dCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCxx",
                                      "dddxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                                  },
                                  kShellColors};
  EXPECT_TRUE(screentest::Shows(shot, about));
}

}  // namespace
