// What terminal input becomes, and how attributes look on a terminal.
#include <curses.h>
#include <gtest/gtest.h>

#include "tui/backend/attribute_map.h"
#include "tui/backend/key_sequences.h"
#include "tui/backend/key_translation.h"
#include "tui/keys.h"

namespace {

// For a refused character the test returns before it looks at char_code and text, so their values
// do not matter there. The control keys set text to false, which marks them as keys and not typed
// text.
struct CharCase {
  char32_t typed;
  std::optional<std::uint16_t> code;  // nullopt: refused
  std::uint8_t char_code;
  bool text = true;
};

class TypedChar : public ::testing::TestWithParam<CharCase> {};

TEST_P(TypedChar, BecomesItsCp437CodeOrIsRefused) {
  const CharCase& c = GetParam();
  const auto e = tui::TranslateTypedChar(c.typed);
  // This must be an ASSERT: once both sides agree, the return below covers the refused case, and
  // dereferencing e and c.code after it is valid.
  ASSERT_EQ(e.has_value(), c.code.has_value()) << static_cast<unsigned>(c.typed);
  if (!e) return;
  EXPECT_EQ(e->kind, tui::kEvKeyDown);
  EXPECT_EQ(e->key.code, *c.code);
  EXPECT_EQ(e->key.char_code, c.char_code);
  EXPECT_EQ(e->key.text, c.text);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Chars, TypedChar,
    ::testing::Values(CharCase{U'a', 0x61, 0x61}, CharCase{U' ', 0x20, 0x20}, CharCase{U'\u00E9', 0x82, 0x82},
                      CharCase{U'\u2591', 0xB0, 0xB0}, CharCase{U'\u00A7', 0x00, 0x15},  // section sign: a low code, not Ctrl-U
                      CharCase{U'\u20AC', std::nullopt, 0}, CharCase{U'\u4E2D', std::nullopt, 0},
                      CharCase{U'\r', tui::kKbEnter, 0x0D, false}, CharCase{U'\t', tui::kKbTab, 0x09, false},
                      CharCase{0x7F, tui::kKbBack, 0x08, false}, CharCase{0x1B, tui::kKbEsc, 0x1B, false},
                      CharCase{0x19, tui::kKbCtrlY, 0x19, false}));
// clang-format on

struct CapCase {
  // A nullopt code means that the name must not be recognised.
  const char* capname;
  std::optional<std::uint16_t> code;
};

class TerminfoKey : public ::testing::TestWithParam<CapCase> {};

// A function key number splits into a block and a key: kf18 is 18 - 12 = 6 in the Shift block,
// kf29 is 29 - 24 = 5 in the Ctrl block and kf51 is 51 - 48 = 3 in the Alt block. Five blocks of
// twelve end at kf60, so kf0 and kf61 are both refused.
TEST_P(TerminfoKey, MapsToThePcKeyCode) {
  EXPECT_EQ(tui::keyseq::TerminfoKeyCode(GetParam().capname), GetParam().code) << GetParam().capname;
}

// ncurses numbers modified function keys in blocks of twelve, as xterm
// sends them: plain, Shift, Ctrl, Ctrl-Shift, Alt.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, TerminfoKey,
    ::testing::Values(CapCase{"kf10", tui::kKbF10}, CapCase{"kf5", tui::kKbF5}, CapCase{"kf6", tui::kKbF6},
                      CapCase{"kf18", tui::kKbShiftF6}, CapCase{"kf29", tui::kKbCtrlF5}, CapCase{"kf51", tui::kKbAltF3},
                      CapCase{"kf11", 0x8500}, CapCase{"kf24", 0x8800}, CapCase{"kf60", 0x8C00},
                      CapCase{"kcub1", tui::kKbLeft}, CapCase{"khome", tui::kKbHome}, CapCase{"kdch1", tui::kKbDel},
                      CapCase{"kcbt", tui::kKbShiftTab}, CapCase{"kLFT5", tui::kKbCtrlLeft},
                      CapCase{"kf0", std::nullopt}, CapCase{"kf61", std::nullopt}, CapCase{"kf1x", std::nullopt},
                      CapCase{"kUP3", std::nullopt}));
// clang-format on

TEST(TerminfoKey, EveryListedNameHasACode) {
  // An empty name ends the list. The count is checked afterwards because an empty or truncated
  // list would otherwise pass without testing much; more than 60 means the list holds more names
  // than there are function keys.
  std::size_t n = 0;
  for (; !tui::keyseq::TerminfoKeyName(n).empty(); ++n)
    EXPECT_TRUE(tui::keyseq::TerminfoKeyCode(tui::keyseq::TerminfoKeyName(n)).has_value()) << n;
  EXPECT_GT(n, 60u);
}

// An Alt code has the key's scan code in the high byte and zero in the low one, so 'x' and 'X'
// both give 0x2D00. AltCode returns 0 for a character it does not cover, such as '-'.
TEST(AltKeys, LettersAndDigitsHavePcScanCodes) {
  EXPECT_EQ(tui::AltCode('x'), tui::kKbAltX);
  EXPECT_EQ(tui::AltCode('X'), 0x2D00);
  EXPECT_EQ(tui::AltCode('c'), 0x2E00);
  EXPECT_EQ(tui::AltCode('q'), 0x1000);
  EXPECT_EQ(tui::AltCode('1'), 0x7800);
  EXPECT_EQ(tui::AltCode('-'), 0);
  // The round trip through AltLetter also proves that no two letters share a code.
  for (char c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(tui::AltLetter(tui::AltCode(c)), c);
  EXPECT_EQ(tui::TranslateAltChar(U'x')->key.code, tui::kKbAltX);
  // A character outside ASCII has no Alt key and is refused, even though it can be typed on its
  // own.
  EXPECT_FALSE(tui::TranslateAltChar(U'\u00E9').has_value());
  // Every printable ASCII character after Esc is an Alt key, never Esc and
  // then the character: a stray Esc would close a dialog.
  for (char32_t c = 0x20; c < 0x7F; ++c) EXPECT_TRUE(tui::TranslateAltChar(c).has_value()) << static_cast<int>(c);
  // A shifted character gives the code of the key it sits on: '!' that of '1', and '{' the same
  // 0x1A00 as '['.
  EXPECT_EQ(tui::TranslateAltChar(U'!')->key.code, tui::AltCode('1'));
  EXPECT_EQ(tui::TranslateAltChar(U'[')->key.code, 0x1A00);
  EXPECT_EQ(tui::TranslateAltChar(U'{')->key.code, 0x1A00);
  // 0x7F arrives from Backspace, as in the typed cases above, and so has an Alt code although the
  // printable loop stops short of it. The control character 0x01 has none.
  EXPECT_EQ(tui::TranslateAltChar(0x7F)->key.code, 0x0E00);
  EXPECT_FALSE(tui::TranslateAltChar(0x01).has_value());
}

// The two flags describe the terminal and attr the cell. On eight colours 0x3E splits into
// background 3 and foreground 14, which becomes 14 & 7 = 6 with bold carrying the bright bit.
struct StyleCase {
  std::uint8_t attr;
  bool colors;
  bool sixteen;
  tui::TerminalStyle style;
};

class Style : public ::testing::TestWithParam<StyleCase> {};

TEST_P(Style, ForTheTerminal) {
  const StyleCase& c = GetParam();
  const tui::TerminalStyle s = tui::StyleFor(c.attr, c.colors, c.sixteen);
  // Without colours the style is carried by bold, reverse and underline alone, so the colour
  // numbers are not compared.
  if (c.colors) {
    EXPECT_EQ(s.foreground, c.style.foreground);
    EXPECT_EQ(s.background, c.style.background);
  }
  EXPECT_EQ(s.bold, c.style.bold);
  EXPECT_EQ(s.reverse, c.style.reverse);
  EXPECT_EQ(s.underline, c.style.underline);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Attrs, Style,
    ::testing::Values(StyleCase{0x3E, true, true, {14, 3, false, false, false}},   // yellow on cyan
                      StyleCase{0x3E, true, false, {6, 3, true, false, false}},    // brown made bright by bold
                      StyleCase{0x07, false, false, {7, 0, false, false, false}},  // monochrome normal
                      StyleCase{0x70, false, false, {7, 0, false, true, false}},   // reverse
                      StyleCase{0x0F, false, false, {7, 0, true, false, false}},   // bright
                      StyleCase{0x01, false, false, {7, 0, false, false, true}},   // underline
                      StyleCase{0x7F, false, false, {7, 0, true, true, false}}));
// clang-format on

TEST(Style, PcColoursInTerminalOrder) {
  // The PC numbers blue 1 and red 4 while curses has them the other way round, and cyan and yellow
  // are exchanged likewise. The array index is the PC number.
  const int expected[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                           COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(tui::CursesColorOf(i), expected[i]);
}

}  // namespace
