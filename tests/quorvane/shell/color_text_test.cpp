// How a ColorText lays its text out, and which colour it uses.
#include "quorvane/shell/color_text.h"

#include <gtest/gtest.h>

#include "quorvane/shell/about_box.h"
#include "tui/application.h"
#include "tui/backend/headless_backend.h"

namespace {

struct LayoutCase {
  const char* what;
  std::string text;
  int width;
  int height;
  std::vector<std::string> rows;  // as drawn, CP437 text; '.' marks nothing
};

class ColorTextLayout : public ::testing::TestWithParam<LayoutCase> {};

std::string RowOf(const tui::CellBuffer& b, int y) {
  std::string s;
  for (int x = 0; x < b.Width(); ++x) s += static_cast<char>(b.At(x, y).ch);
  return s;
}

TEST_P(ColorTextLayout, Rows) {
  const LayoutCase& c = GetParam();
  quorvane::ColorText view({0, 0, c.width, c.height}, common::ShortString<255>(c.text), 0x3E);
  tui::CellBuffer screen(c.width, c.height, {'.', 0x00});
  view.DrawTo(screen);
  ASSERT_EQ(static_cast<int>(c.rows.size()), c.height);
  for (int y = 0; y < c.height; ++y) {
    EXPECT_EQ(RowOf(screen, y), c.rows[static_cast<std::size_t>(y)]) << c.what << ", row " << y;
    for (int x = 0; x < c.width; ++x) EXPECT_EQ(screen.At(x, y).attr, 0x3E) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ColorTextLayout,
    ::testing::Values(
        LayoutCase{"product line", "Quorvane 2.0", 25, 1, {"Quorvane 2.0             "}},
        LayoutCase{
            "two words fit, the third wraps", "ABCDE FGHI JKLMN", 10, 3, {"ABCDE FGHI", "JKLMN     ", "          "}},
        LayoutCase{"centred: the third word from column 2",
                   "\x03"
                   "ABCDE FGHI JKLMN",
                   10,
                   3,
                   {"ABCDE FGHI", "  JKLMN   ", "          "}},
        LayoutCase{"a word wider than the view is cut", "ABCDEFGH", 4, 2, {"ABCD", "EFGH"}},
        LayoutCase{"spaces at a break are dropped", "AB   CD", 4, 2, {"AB  ", "CD  "}},
        LayoutCase{"leading spaces count", "  AB", 4, 1, {"  AB"}},
        LayoutCase{"CR ends the row, LF after it is skipped", "AB\r\nCD", 6, 3, {"AB    ", "CD    ", "      "}},
        LayoutCase{"a lone LF is drawn", "AB\nCD", 6, 1, {"AB\nCD "}},
        LayoutCase{"CR switches centring off",
                   "\x03"
                   "AB\rCD",
                   6,
                   2,
                   {"  AB  ", "CD    "}},
        LayoutCase{"spaces after a paragraph start are drawn", "AB\r  CD", 6, 2, {"AB    ", "  CD  "}},
        LayoutCase{"text past the last row is not shown", "AA BB CC", 2, 2, {"AA", "BB"}},
        LayoutCase{"empty text: blank rows", "", 3, 2, {"   ", "   "}},
        LayoutCase{"centring with an odd remainder rounds down",
                   "\x03"
                   "ABC",
                   6,
                   1,
                   {" ABC  "}}));

TEST(ColorTextColour, OwnColourOnColourScreensNormalStaticTextColourOtherwise) {
  struct Case {
    tui::ScreenColors screen;
    bool own;
  };
  for (const Case c : {Case{tui::ScreenColors::kColor, true}, Case{tui::ScreenColors::kBlackWhite, false},
                       Case{tui::ScreenColors::kMonochrome, false}}) {
    tui::HeadlessBackend backend(80, 25, c.screen);
    tui::Application app(backend);
    app.Init();
    std::unique_ptr<tui::Group> box = quorvane::MakeAboutBox();
    box->FocusFirst();
    std::uint8_t drawn = 0;
    std::string row;
    // The about box sits at (18,6) of the desktop; the text at (9,1) in it.
    backend.PushStep([&] {
      drawn = backend.Screen().At(18 + 9, 1 + 6 + 1).attr;
      row = backend.Screen().RowText(1 + 6 + 1);
    });
    app.ExecView(box);
    const std::uint8_t expected =
        c.own ? quorvane::kProductLineColor : tui::DialogPalette(c.screen, tui::DialogColorSet::kCyan).static_text;
    EXPECT_EQ(drawn, expected);
    EXPECT_NE(row.find("Quorvane 2.0"), std::string::npos) << row;
  }
}

TEST(ColorTextColour, TextColorIsVirtual) {
  struct Grey : quorvane::ColorText {
    using ColorText::ColorText;
    std::uint8_t TextColor() const override { return 0x70; }
  };
  Grey view({0, 0, 3, 1}, common::ShortString<255>("A"), 0x3E);
  tui::CellBuffer screen(3, 1);
  view.DrawTo(screen);
  EXPECT_EQ(screen.At(0, 0).attr, 0x70);
  EXPECT_EQ(screen.At(2, 0).attr, 0x70);
}

}  // namespace
