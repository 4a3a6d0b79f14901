// The plain static text lays its text out as the coloured one of the menu screen
// does (one drawing serves both), in the normal static-text colour.
#include "tui/static_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  const char* what;
  std::string text;
  int width;
  int height;
  std::vector<std::string> rows;
};

TEST(StaticTextLayout, BreaksCentresAndCutsInTheNormalColour) {
  // The literal with \x03 is split because A and B are hex digits and would be read into the
  // escape. Its "AB CD" is five wide in a view of four, so it wraps into two centred rows, and
  // after the CR "EF" is back at the left.
  const Case cases[] = {
      {"two words fit, the third wraps", "ABCDE FGHI JKLMN", 10, 3, {"ABCDE FGHI", "JKLMN     ", "          "}},
      {"centred rows up to the CR",
       "\x03"
       "AB CD\rEF",
       4,
       3,
       {" AB ", " CD ", "EF  "}},
      {"spaces at a break are dropped", "AB   CD", 4, 2, {"AB  ", "CD  "}},
      {"a space after the last word that fits keeps it on the row", "AA B ", 4, 2, {"AA B", "    "}},
      {"a word wider than the view is cut", "ABCDEFGH", 4, 2, {"ABCD", "EFGH"}},
      {"a lone LF is drawn, CR LF ends the row", "A\nB\r\nC", 4, 2, {"A\nB ", "C   "}},
  };
  for (const Case& c : cases) {
    tui::StaticText view({0, 0, c.width, c.height}, c.text);
    // The dots with attribute 0x00 expose a cell the view fails to draw, since the blanks after
    // the text are expected to be written too.
    tui::CellBuffer screen(c.width, c.height, {'.', 0x00});
    view.DrawTo(screen);
    for (int y = 0; y < c.height; ++y) {
      std::string row;
      for (int x = 0; x < c.width; ++x) {
        // Cells are compared as raw CP437 bytes, which is how a drawn LF can appear in an expected
        // row.
        row += static_cast<char>(screen.At(x, y).ch);
        EXPECT_EQ(screen.At(x, y).attr, view.NormalColor()) << c.what;
      }
      EXPECT_EQ(row, c.rows[static_cast<std::size_t>(y)]) << c.what << ", row " << y;
    }
  }
}

// One letter in a view three wide leaves two columns of fill, so this shows that an overridden
// DrawColor reaches the fill as well as the text.
TEST(StaticTextLayout, DerivedViewSuppliesTheColour) {
  struct Inverse : tui::StaticText {
    using StaticText::StaticText;
    std::uint8_t DrawColor() const override { return 0x70; }
  };
  Inverse view({0, 0, 3, 1}, "A");
  tui::CellBuffer screen(3, 1, {'.', 0x00});
  view.DrawTo(screen);
  for (int x = 0; x < 3; ++x) EXPECT_EQ(screen.At(x, 0).attr, 0x70) << "text and fill, column " << x;
}

}  // namespace
