// The menu screen: what it shows, how its commands are handled, and the
// order of its event handling.
#include "quorvane/shell/list_shell.h"

#include <gtest/gtest.h>

#include <regex>

#include "quorvane/shell/shell_commands.h"
#include "tests/quorvane/shell/shell_harness.h"
#include "tui/keys.h"

namespace {

using shelltest::ShellHarness;

TEST_F(ShellHarness, MenuScreenTexts) {
  shell.Redraw();
  EXPECT_EQ(Row(0).substr(0, 21), "  \u2261  Configure  Go ");
  EXPECT_EQ(Row(1).substr(0, 3), "\u2591");
  EXPECT_NE(Row(24).find("F10 Menu"), std::string::npos) << Row(24);
  EXPECT_NE(Row(24).find("Alt-X Quit"), std::string::npos);
  const tui::AppColors& c = tui::AppPalette(tui::ScreenColors::kColor);
  EXPECT_EQ(screen.Screen().At(5, 0).attr, c.menu_shortcut);  // the C
  EXPECT_EQ(screen.Screen().At(6, 0).attr, c.menu_normal);
  EXPECT_EQ(screen.Screen().At(16, 0).attr, c.menu_shortcut);  // the G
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

struct CommandCase {
  std::uint16_t command;
  bool handled;
  int go_runs;
};

class ShellCommand : public ShellHarness, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(ShellCommand, HandledByTheShellOnlyWhenItsOwn) {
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

class ShellKeys : public ShellHarness, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(ShellKeys, ReachTheirCommands) {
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
    Ways, ShellKeys,
    ::testing::Values(
        KeysCase{"Alt-G", [](auto& s) { s.PushKey(tui::AltCode('G')); }, 1, false, false},
        KeysCase{"Alt-C", [](auto& s) { s.PushKey(tui::AltCode('C')); }, 0, true, false},
        KeysCase{"F10, G", [](auto& s) { s.PushKey(tui::kKbF10); s.PushText("g"); }, 1, false, false},
        KeysCase{"F10, Right, Right, Enter", [](auto& s) { s.PushKey(tui::kKbF10); s.PushKey(tui::kKbRight); s.PushKey(tui::kKbRight); s.PushKey(tui::kKbEnter); }, 1, false, false},
        KeysCase{"F10, Enter, A", [](auto& s) { s.PushKey(tui::kKbF10); s.PushKey(tui::kKbEnter); s.PushText("a"); }, 0, false, true},
        KeysCase{"click on Go twice", [](auto& s) { s.PushClick({16, 0}); s.PushClick({16, 0}); }, 2, false, false},
        KeysCase{"click on the menu sign, then About", [](auto& s) { s.PushClick({2, 0}); s.PushClick({4, 2}); }, 0, false, true},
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

TEST_F(ShellHarness, AboutBoxPicture) {
  std::vector<std::string> rows;
  screen.Push(tui::Event::Command(quorvane::CommandAbout));
  screen.PushStep([&] {
    for (int y = 7; y < 18; ++y) rows.push_back(Row(y).substr(18 * 3));
  });
  screen.PushKey(tui::kKbEnter);  // the focused OK button
  shell.Run();
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_NE(rows[0].find("\u2554\u2550[\u25A0]"), std::string::npos) << rows[0];
  EXPECT_NE(rows[1].find("\u2551        Quorvane 2.0"), std::string::npos) << rows[1];
  EXPECT_NE(rows[8].find("OK"), std::string::npos) << rows[8];
}

}  // namespace
