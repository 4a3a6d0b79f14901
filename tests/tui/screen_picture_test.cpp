// The whole-screen picture comparison itself: a difference in any one cell,
// glyph or colour, fails and is named; a picture that does not line up
// fails on its own account rather than passing for a screen fault.
#include "tests/support/screen_picture.h"

#include <gtest/gtest.h>

namespace {

// Each letter stands for one whole attribute byte, background in the high four bits. 'n' is 0x07,
// the attribute an untouched CellBuffer cell has, so it also covers the cells Sample never writes.
const screentest::Legend kLegend{{'n', 0x07}, {'r', 0x70}, {'b', 0x1F}};

// Builds the screen the cases compare against: blanks in 0x07, "ab" in 0x70 at columns 2 and 3 of
// row 1, and one shade cell in the bottom right corner. The coordinates and attributes in the
// expected messages depend on this layout.
tui::CellBuffer Sample() {
  tui::CellBuffer screen(6, 3);
  const char* text = "ab";
  for (int i = 0; i < 2; ++i) screen.At(2 + i, 1) = {static_cast<std::uint8_t>(text[i]), 0x70};
  screen.At(5, 2) = {0xB0, 0x1F};  // the light shade
  return screen;
}

// The shade glyph takes three bytes in UTF-8 but fills one cell, so the last text row is six
// glyphs wide and pairs with six colour letters.
const screentest::Picture kExact{{0, 0}, {"      ", "  ab  ", "     ░"}, {"nnnnnn", "nnrrnn", "nnnnnb"}, kLegend};

TEST(ScreenPicture, MatchesTheWholeRectangle) {
  EXPECT_TRUE(screentest::Shows(Sample(), kExact));
  // A picture may cover part of the screen. This one takes columns 2 and 3 of rows 1 and 2, so the
  // shade at column 5 lies outside it and does not count.
  EXPECT_TRUE(screentest::Shows(Sample(), {{2, 1}, {"ab", "  "}, {"rr", "nn"}, kLegend}));
}

struct MismatchCase {
  const char* what;
  screentest::Picture picture;
  const char* message;  // a part of the failure's text
  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(const MismatchCase& c, std::ostream* os) { *os << c.what; }
};

class ScreenPictureFails : public ::testing::TestWithParam<MismatchCase> {};

TEST_P(ScreenPictureFails, AndSaysWhy) {
  const MismatchCase& c = GetParam();
  // The result is kept in a variable because the test needs both its truth value and its message.
  const ::testing::AssertionResult r = screentest::Shows(Sample(), c.picture);
  EXPECT_FALSE(r) << c.what;
  EXPECT_NE(std::string(r.message()).find(c.message), std::string::npos) << c.what << "\n" << r.message();
}

// Positions in the messages are screen coordinates, column first. The marked-row case starts at
// row 1, so its second row is screen row 2, where the shade differs from the blank, and the mark
// names 2. In the last case column 5 plus width 2 reaches 7, past the width of 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenPictureFails,
    ::testing::Values(
        MismatchCase{"one glyph",
                     {{0, 0}, {"      ", "  aB  ", "     ░"}, {"nnnnnn", "nnrrnn", "nnnnnb"}, kLegend},
                     "(3,1) expected 'B' r=70, screen has 'b' 70"},
        MismatchCase{"one colour",
                     {{0, 0}, {"      ", "  ab  ", "     ░"}, {"nnnnnn", "nnrnnn", "nnnnnb"}, kLegend},
                     "(3,1) expected 'b' n=07, screen has 'b' 70"},
        MismatchCase{"fore- and background swapped",
                     {{5, 2}, {"░"}, {"b"}, {{'b', 0xF1}}},
                     "expected '░' b=F1, screen has '░' 1F"},
        MismatchCase{"the differing row is marked",
                     {{0, 1}, {"  ab  ", "      "}, {"nnrrnn", "nnnnnn"}, kLegend},
                     ">  2 "},
        MismatchCase{"a short text row",
                     {{0, 0}, {"     ", "  ab  "}, {"nnnnnn", "nnrrnn"}, kLegend},
                     "picture row 0 has 5 glyphs and 6 colour letters"},
        MismatchCase{"a short colour row",
                     {{0, 0}, {"  ab  "}, {"nnrrn"}, kLegend},
                     "picture row 0 has 6 glyphs and 5 colour letters"},
        MismatchCase{"rows of unequal width",
                     {{0, 0}, {"  ab  ", " "}, {"nnrrnn", "n"}, kLegend},
                     "picture row 1 has 1 glyphs"},
        MismatchCase{"a colour row missing",
                     {{0, 0}, {"  ab  ", "      "}, {"nnrrnn"}, kLegend},
                     "2 text rows but 1 colour rows"},
        MismatchCase{"no rows", {{0, 0}, {}, {}, kLegend}, "the picture is empty"},
        MismatchCase{"empty rows", {{0, 0}, {""}, {""}, kLegend}, "the picture is empty"},
        MismatchCase{"a letter the legend lacks", {{0, 0}, {"  "}, {"nz"}, kLegend}, "uses 'z'"},
        MismatchCase{"past the screen's edge", {{5, 0}, {"  "}, {"nn"}, kLegend}, "does not fit the 6x3 screen"}));

}  // namespace
