// The colour pair every attribute is drawn with, and the characters a
// terminal without UTF-8 is given.
#include "tui/backend/attribute_map.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

struct PairCase {
  const char* what;
  std::uint8_t attr;
  bool sixteen;
  int pair;
  friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.what; }
};

class ColorPair : public ::testing::TestWithParam<PairCase> {};

TEST_P(ColorPair, OfTheAttribute) {
  const PairCase& c = GetParam();
  EXPECT_EQ(tui::ColorPairOf(tui::StyleFor(c.attr, true, c.sixteen), c.sixteen), c.pair) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Attrs, ColorPair,
    ::testing::Values(
        // Eight colours: background * 8 + foreground, but for the two that
        // trade places, since ncurses keeps pair 0 as light grey on black.
        PairCase{"8: light grey on black is pair 0", 0x07, false, 0},
        PairCase{"8: black on black takes number 7", 0x00, false, 7},
        PairCase{"8: white on black is light grey, bold", 0x0F, false, 0},
        PairCase{"8: dark grey on black is black, bold", 0x08, false, 7},
        PairCase{"8: blue on black", 0x01, false, 1},
        PairCase{"8: black on blue", 0x10, false, 8},
        PairCase{"8: light grey on blue", 0x17, false, 15},
        PairCase{"8: blue on light grey", 0x71, false, 57},
        PairCase{"8: yellow on cyan is brown", 0x3E, false, 30},
        PairCase{"8: light grey on light grey", 0x77, false, 63},
        PairCase{"8: the blink bit is no background", 0x87, false, 0},
        // Sixteen colours: 1 + background * 16 + foreground, no exceptions.
        PairCase{"16: black on black", 0x00, true, 1},
        PairCase{"16: light grey on black", 0x07, true, 8},
        PairCase{"16: white on black", 0x0F, true, 16},
        PairCase{"16: black on blue", 0x10, true, 17},
        PairCase{"16: white on blue", 0x1F, true, 32},
        PairCase{"16: yellow on cyan", 0x3E, true, 63},
        PairCase{"16: blue on light grey", 0x71, true, 114},
        PairCase{"16: white on light grey", 0x7F, true, 128}));
// clang-format on

// Every attribute, drawn through its pair, shows its own colours: the pair
// table and the pair numbers agree, foreground stays foreground.
TEST(ColorPair, EveryAttributeShowsItsColours) {
  for (const bool sixteen : {false, true}) {
    std::map<int, tui::PairColors> table;
    for (const tui::PairColors& p : tui::ColorPairTable(sixteen)) {
      EXPECT_TRUE(table.emplace(p.pair, p).second) << "pair " << p.pair << " set up twice";
      // Within what SetUpColors asks of the terminal (64 pairs, or 129).
      EXPECT_GE(p.pair, 1);
      EXPECT_LE(p.pair, sixteen ? 128 : 63);
    }
    EXPECT_EQ(table.size(), sixteen ? 128u : 63u);
    // ncurses' own pair 0.
    if (!sixteen) table.emplace(0, tui::PairColors{0, COLOR_WHITE, COLOR_BLACK});
    for (int attr = 0; attr < 256; ++attr) {
      const int fg = attr & 0x0F, bg = (attr >> 4) & 7;
      const int pair = tui::ColorPairOf(tui::StyleFor(static_cast<std::uint8_t>(attr), true, sixteen), sixteen);
      const auto it = table.find(pair);
      ASSERT_NE(it, table.end()) << "attr " << attr << " pair " << pair << (sixteen ? " (16)" : " (8)");
      EXPECT_EQ(it->second.foreground, tui::CursesColorOf(fg & 7) + (sixteen ? (fg & 8) : 0))
          << "attr " << attr << (sixteen ? " (16)" : " (8)");
      EXPECT_EQ(it->second.background, tui::CursesColorOf(bg)) << "attr " << attr << (sixteen ? " (16)" : " (8)");
    }
  }
}

TEST(ColorPair, EightColourTableAsTheTerminalGetsIt) {
  const std::vector<tui::PairColors> table = tui::ColorPairTable(false);
  ASSERT_EQ(table.size(), 63u);
  // Black on black first, under number 7; light grey on black is left out.
  EXPECT_EQ(table[0].pair, 7);
  EXPECT_EQ(table[0].foreground, COLOR_BLACK);
  EXPECT_EQ(table[0].background, COLOR_BLACK);
  EXPECT_EQ(table[6].pair, 6);
  EXPECT_EQ(table[6].foreground, COLOR_YELLOW);  // PC brown
  EXPECT_EQ(table[7].pair, 8);
  EXPECT_EQ(table[7].foreground, COLOR_BLACK);
  EXPECT_EQ(table[7].background, COLOR_BLUE);
}

struct GlyphCase {
  std::uint8_t code;
  char piece;
  wchar_t ascii;
  friend void PrintTo(const GlyphCase& c, std::ostream* os) { *os << "code " << static_cast<int>(c.code); }
};

class Fallback : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Fallback, WithoutUtf8) {
  const GlyphCase& c = GetParam();
  EXPECT_EQ(tui::LineDrawingPiece(c.code), c.piece) << static_cast<int>(c.code);
  if (!c.piece) {
    EXPECT_EQ(tui::AsciiFallback(c.code), c.ascii) << static_cast<int>(c.code);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Codes, Fallback,
    ::testing::Values(GlyphCase{0xC4, 'q', 0}, GlyphCase{0xCD, 'q', 0}, GlyphCase{0xB3, 'x', 0}, GlyphCase{0xBA, 'x', 0},
                      GlyphCase{0xDA, 'l', 0}, GlyphCase{0xC9, 'l', 0}, GlyphCase{0xBF, 'k', 0}, GlyphCase{0xBB, 'k', 0},
                      GlyphCase{0xC0, 'm', 0}, GlyphCase{0xC8, 'm', 0}, GlyphCase{0xD9, 'j', 0}, GlyphCase{0xBC, 'j', 0},
                      GlyphCase{0xC3, 't', 0}, GlyphCase{0xB4, 'u', 0}, GlyphCase{0xB0, 'a', 0}, GlyphCase{0xB1, 'a', 0},
                      GlyphCase{0xB2, 'a', 0}, GlyphCase{0xDB, '0', 0}, GlyphCase{0xDC, '0', 0}, GlyphCase{0xDF, '0', 0},
                      GlyphCase{0xFE, '0', 0}, GlyphCase{0x10, '+', 0}, GlyphCase{0x11, ',', 0},
                      GlyphCase{'A', 0, L'A'}, GlyphCase{' ', 0, L' '}, GlyphCase{'~', 0, L'~'},
                      GlyphCase{0xF0, 0, L'='},  // the menu sign
                      GlyphCase{0x7F, 0, L'?'}, GlyphCase{0x01, 0, L'?'}, GlyphCase{0xC5, 0, L'?'},
                      GlyphCase{0xFF, 0, L'?'}));
// clang-format on

// Every code reaches the terminal as one printable character or piece.
TEST(Fallback, EveryCodeIsShown) {
  std::set<char> pieces;
  for (int code = 0; code < 256; ++code) {
    const char piece = tui::LineDrawingPiece(static_cast<std::uint8_t>(code));
    if (piece) {
      pieces.insert(piece);
      continue;
    }
    const wchar_t c = tui::AsciiFallback(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << code;
  }
  EXPECT_EQ(pieces, (std::set<char>{'q', 'x', 'l', 'k', 'm', 'j', 't', 'u', 'a', '0', '+', ','}));
}

}  // namespace
