// Menus driven by keys and the mouse, and the status keys.
#include <gtest/gtest.h>

#include "tests/tui/test_app.h"

namespace {

using tuitest::TestApp;
using Script = std::function<void(tui::HeadlessBackend&)>;

struct MenuCase {
  const char* what;
  Script script;
  std::vector<std::uint16_t> commands;
};

class MenuTest : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MenuTest, ChoosesTheCommand) {
  const MenuCase& c = GetParam();
  tui::HeadlessBackend screen;
  TestApp app(screen);
  app.Init();
  c.script(screen);
  app.Run();
  EXPECT_EQ(app.commands, c.commands) << c.what;
}

// Bar entries: " File " from column 1, " Bar " from 7, " Help " from 12.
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

TEST(MenuDraw, OpenBoxShowsItemsShortcutAndSeparator) {
  tui::HeadlessBackend screen;
  TestApp app(screen);
  app.Init();
  std::string picture;
  screen.PushKey(tui::kKbF10);
  screen.PushKey(tui::kKbEnter);
  screen.PushStep([&] {
    for (int y = 0; y < 5; ++y) picture += screen.Screen().RowText(y) + "\n";
  });
  app.Run();
  EXPECT_NE(picture.find("\u250C"), std::string::npos);
  EXPECT_NE(picture.find("\u2502 One  F2 \u2502"), std::string::npos) << picture;
  EXPECT_NE(picture.find("\u251C\u2500"), std::string::npos) << picture;
  EXPECT_NE(picture.find("\u2502 Two     \u2502"), std::string::npos) << picture;
}

TEST(MenuDraw, HotLettersAndSelectionAreColoured) {
  tui::HeadlessBackend screen;
  TestApp app(screen);
  app.Init();
  std::vector<std::uint8_t> idle, active;
  screen.PushStep([&] { idle = screen.Screen().RowAttrs(0); });
  screen.PushKey(tui::kKbF10);
  screen.PushStep([&] { active = screen.Screen().RowAttrs(0); });
  app.Run();
  const tui::AppColors& c = tui::AppPalette(tui::ScreenColors::kColor);
  ASSERT_FALSE(idle.empty());
  EXPECT_EQ(idle[2], c.menu_shortcut);   // the F of File
  EXPECT_EQ(idle[3], c.menu_normal);     // the i
  EXPECT_EQ(active[1], c.menu_selected);  // the selected entry
  EXPECT_EQ(active[2], c.menu_selected_shortcut);
  EXPECT_EQ(active[8], c.menu_shortcut);  // the B of Bar, not selected
}

}  // namespace
