// Menus driven by keys and the mouse, and the status keys.
#include <gtest/gtest.h>

#include "tests/support/screen_picture.h"
#include "tests/tui/test_app.h"

namespace {

using tuitest::TestApp;
using Script = std::function<void(tui::HeadlessBackend&)>;

// Runs a small application on a headless screen with input queued beforehand, then checks what it
// did. For the table, a script queues keys, text and clicks, and the commands the application
// recorded are compared with the expected ones. For the drawing tests, ScreenAfter queues one more
// step that copies the screen while the menu is still in the state the keys left. That copy is
// compared with a picture made of glyph rows and colour rows, whose letters are looked up in
// kMenuColors. Input has to be queued before Run.
struct MenuCase {
  const char* what;
  // Only queues input; nothing is handled until Run. It is called once, after Init.
  Script script;
  // In the order in which they were given. An empty list means that nothing was chosen, and
  // quitting with Alt-X adds no entry either.
  std::vector<std::uint16_t> commands;
  // GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the
  // raw bytes of the struct.
  friend void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.what; }
};

class MenuTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuTest, ChoosesTheCommand) {
  const MenuCase& c = GetParam();
  // Declared before the application, which is built on it, so it is also destroyed after it.
  tui::HeadlessBackend screen;
  TestApp app(screen);
  app.Init();
  c.script(screen);
  // Most scripts queue no quit key, so the test relies on Run returning once the queued input is
  // used up.
  app.Run();
  EXPECT_EQ(app.commands, c.commands) << c.what;
}

// Bar entries: " File " from column 1, " Bar " from 7, " Help " from 12.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Ways, MenuTest,
    ::testing::Values(
        MenuCase{"F10 then Enter opens File, Enter chooses One",
                 [](auto& s) { s.PushKey(tui::kKbF10); s.PushKey(tui::kKbEnter); s.PushKey(tui::kKbEnter); },
                 {tuitest::kCmOne}},
        MenuCase{"Down skips the separator",
                 [](auto& s) { s.PushKey(tui::kKbF10); s.PushKey(tui::kKbDown); s.PushKey(tui::kKbDown); s.PushKey(tui::kKbEnter); },
                 {tuitest::kCmTwo}},
        MenuCase{"Up wraps to the last item",
                 [](auto& s) { s.PushKey(tui::kKbF10); s.PushKey(tui::kKbDown); s.PushKey(tui::kKbUp); s.PushKey(tui::kKbEnter); },
                 {tuitest::kCmTwo}},
        MenuCase{"Right moves to an item entry, Enter chooses it",
                 [](auto& s) { s.PushKey(tui::kKbF10); s.PushKey(tui::kKbRight); s.PushKey(tui::kKbEnter); },
                 {tuitest::kCmBar}},
        MenuCase{"Left wraps to the last entry and opens it",
                 [](auto& s) { s.PushKey(tui::kKbF10); s.PushKey(tui::kKbEnter); s.PushKey(tui::kKbLeft); s.PushKey(tui::kKbEnter); },
                 {tuitest::kCmThree}},
        MenuCase{"hot letter in the bar after F10",
                 [](auto& s) { s.PushKey(tui::kKbF10); s.PushText("b"); },
                 {tuitest::kCmBar}},
        MenuCase{"hot letters down into a box",
                 [](auto& s) { s.PushKey(tui::kKbF10); s.PushText("ft"); },
                 {tuitest::kCmTwo}},
        MenuCase{"Alt with an item entry's letter acts at once",
                 [](auto& s) { s.PushKey(tui::AltCode('B')); },
                 {tuitest::kCmBar}},
        MenuCase{"Alt with a sub-menu's letter opens it",
                 [](auto& s) { s.PushKey(tui::AltCode('H')); s.PushText("h"); },
                 {tuitest::kCmThree}},
        MenuCase{"an item's key code works without the menu",
                 [](auto& s) { s.PushKey(tui::kKbF2); },
                 {tuitest::kCmOne}},
        MenuCase{"Esc closes the box, then leaves the menu",
                 [](auto& s) { s.PushKey(tui::kKbF10); s.PushKey(tui::kKbEnter); s.PushKey(tui::kKbEsc); s.PushKey(tui::kKbEsc); s.PushText("b"); },
                 {}},
        MenuCase{"a plain letter outside the menu does nothing",
                 [](auto& s) { s.PushText("b"); },
                 {}},
        MenuCase{"click on an item entry",
                 [](auto& s) { s.PushClick({8, 0}); },
                 {tuitest::kCmBar}},
        MenuCase{"click on a sub-menu, then on its item",
                 [](auto& s) { s.PushClick({2, 0}); s.PushClick({3, 4}); },
                 {tuitest::kCmTwo}},
        MenuCase{"a second click on the open entry shuts its box: its letters are not read",
                 [](auto& s) { s.PushClick({2, 0}); s.PushClick({2, 0}); s.PushText("t"); s.PushKey(tui::kKbEsc); },
                 {}},
        MenuCase{"with the box shut, Down opens it again",
                 [](auto& s) { s.PushClick({2, 0}); s.PushClick({2, 0}); s.PushKey(tui::kKbDown); s.PushText("t"); },
                 {tuitest::kCmTwo}},
        MenuCase{"click on the separator chooses nothing, a click outside closes",
                 [](auto& s) { s.PushClick({2, 0}); s.PushClick({3, 3}); s.PushClick({40, 12}); },
                 {}},
        MenuCase{"status keys become their commands",
                 [](auto& s) { s.PushKey(tui::kKbF6); s.PushKey(tui::kKbShiftF6); s.PushKey(tui::kKbF5); s.PushKey(tui::kKbCtrlF5); s.PushKey(tui::kKbAltF3); },
                 {tui::kCmNext, tui::kCmPrev, tui::kCmZoom, tui::kCmResize, tui::kCmClose}},
        MenuCase{"Alt-X quits: nothing after it is read",
                 [](auto& s) { s.PushKey(tui::kKbAltX); s.PushKey(tui::kKbF2); },
                 {}},
        MenuCase{"Alt-X inside an open menu quits too",
                 [](auto& s) { s.PushKey(tui::kKbF10); s.PushKey(tui::kKbEnter); s.PushKey(tui::kKbAltX); s.PushKey(tui::kKbF2); },
                 {}}));
// clang-format on

// The colour screen's menu bar, desktop and shadow, as PC attributes.
const screentest::Legend kMenuColors{
    {'m', 0x70},  // black on light grey: bar and box
    {'h', 0x74},  // red on light grey: a hot letter
    {'s', 0x20},  // black on green: the selected entry
    {'S', 0x24},  // red on green: its hot letter
    {'d', 0x71},  // blue on light grey: the desktop
    {'x', 0x08},  // dark grey on black: shadow
};

// Returns the screen as it stands after the given keys. Each call builds its own backend and
// application, so no menu state carries over from one picture to the next.
tui::CellBuffer ScreenAfter(const std::function<void(tui::HeadlessBackend&)>& keys) {
  tui::HeadlessBackend screen;
  TestApp app(screen);
  app.Init();
  tui::CellBuffer shot;
  keys(screen);
  // Queued after the keys, so it runs when they have been handled but before Run returns. The
  // lambda holds references to shot and screen, which both outlive Run.
  screen.PushStep([&] { shot = screen.Screen(); });
  app.Run();
  return shot;
}

// The open box: items, shortcut text, separator, the selected first item,
// and the shadow over the desktop (which keeps its glyphs), right and below.
TEST(MenuDraw, OpenBoxShowsItemsShortcutAndSeparator) {
  // F10 enters the bar with File selected, and Enter opens its box with the first item selected.
  const tui::CellBuffer shot = ScreenAfter([](auto& s) {
    s.PushKey(tui::kKbF10);
    s.PushKey(tui::kKbEnter);
  });
  // Shows the top left 16 columns, one glyph and one colour letter for each cell. The box covers
  // columns 1 to 11 and rows 1 to 5. Its shadow is shifted two columns right and one row down:
  // columns 12 and 13 from row 2, and columns 3 to 13 in row 6.
  const screentest::Picture open_box{{0, 0},
                                     {
                                         "  File  Bar  Hel",
                                         "░┌─────────┐░░░░",
                                         "░│ One  F2 │░░░░",
                                         "░├─────────┤░░░░",
                                         "░│ Two     │░░░░",
                                         "░└─────────┘░░░░",
                                         "░░░░░░░░░░░░░░░░",
                                     },
                                     {
                                         "msSssssmhmmmmhmm",
                                         "dmmmmmmmmmmmdddd",
                                         "dmsSsssssssmxxdd",
                                         "dmmmmmmmmmmmxxdd",
                                         "dmmhmmmmmmmmxxdd",
                                         "dmmmmmmmmmmmxxdd",
                                         "dddxxxxxxxxxxxdd",
                                     },
                                     kMenuColors};
  EXPECT_TRUE(screentest::Shows(shot, open_box));
}

// The whole bar, idle and with the menu entered: hot letters, the selected
// entry in its own colours, and nothing drawn past the entries.
TEST(MenuDraw, HotLettersAndSelectionAreColoured) {
  using screentest::Repeat;
  // The entries end after 17 cells, and 63 blanks fill the row to 80.
  const std::string bar = "  File  Bar  Help" + Repeat(" ", 63), desktop = Repeat("░", 80);
  // Colours for those 63 blank cells, so a selection colour running on past the last entry would
  // fail the comparison.
  const std::string rest = Repeat("m", 63), shade = Repeat("d", 80);
  const screentest::Picture idle{{0, 0}, {bar, desktop}, {"mmhmmmmmhmmmmhmmm" + rest, shade}, kMenuColors};
  // Differs from the idle picture only in columns 1 to 6, the cells of " File " with its blanks;
  // the hot letters of the other entries stay red on grey.
  const screentest::Picture entered{{0, 0}, {bar, desktop}, {"msSssssmhmmmmhmmm" + rest, shade}, kMenuColors};
  // The status line of this application has no items: a bare bar.
  const screentest::Picture status{{0, 24}, {Repeat(" ", 80)}, {Repeat("m", 80)}, kMenuColors};
  // With no keys, the step that copies the screen is the only input.
  EXPECT_TRUE(screentest::Shows(ScreenAfter([](auto&) {}), idle));
  EXPECT_TRUE(screentest::Shows(ScreenAfter([](auto& s) { s.PushKey(tui::kKbF10); }), entered));
  EXPECT_TRUE(screentest::Shows(ScreenAfter([](auto&) {}), status));
}

}  // namespace
