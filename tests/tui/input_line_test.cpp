// Editing and sideways scrolling of an input line, and how it is drawn.
#include <gtest/gtest.h>

#include <variant>

#include "tui/group.h"
#include "tui/input_line.h"
#include "tui/keys.h"

namespace {

using Step = std::variant<std::uint16_t, std::string>;  // a key, or typed text

// Puts an input line into a group, sends it keys and characters as events, and checks the text,
// the cursor and the scroll position. Each row gives a start text and steps; Apply turns the steps
// into events, and the parameterised test compares the outcome. The drawing tests render the group
// into a cell buffer and compare the row as text. The line is made current in its group before it
// gets text or keys.
struct EditCase {
  const char* what;
  int width;
  // Counts characters, not cells: "12345" typed into a line of 3 leaves "123".
  int max_length;
  std::string start;  // set while the line has the focus: all of it is marked
  std::vector<Step> steps;
  std::string text;
  int cursor;
  // Index of the first character shown. Six cells show four characters, so "abcdefgh" with the
  // cursor at 8 starts at 4; five steps left put the cursor at 3, and the view follows to 3.
  int first;
};

class InputLineEdit : public ::testing::TestWithParam<EditCase> {};

void Apply(tui::InputLine& line, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    if (const auto* key = std::get_if<std::uint16_t>(&s)) {
      tui::Event e = tui::Event::Key(*key);
      line.HandleEvent(e);
    } else {
      for (const char c : std::get<std::string>(s)) {
        // The cast keeps CP437 codes above 0x7F positive where char is signed.
        tui::Event e = tui::Event::Char(static_cast<std::uint8_t>(c));
        line.HandleEvent(e);
      }
    }
  }
}

TEST_P(InputLineEdit, TextCursorAndScroll) {
  const EditCase& c = GetParam();
  tui::Group g({0, 0, 80, 1});
  auto* line = g.Make<tui::InputLine>(tui::Rect(0, 0, c.width, 1), c.max_length);
  // Must come before SetText, since only a focused line marks its new text. Otherwise typing "new"
  // over "old" would not replace it.
  g.SetCurrent(line);
  line->SetText(c.start);
  Apply(*line, c.steps);
  EXPECT_EQ(line->Text(), c.text) << c.what;
  EXPECT_EQ(line->CursorPos(), c.cursor) << c.what;
  EXPECT_EQ(line->FirstPos(), c.first) << c.what;
}

const std::string k40(40, 'x');

// In the words row the cursor goes from 13 to 8, the start of "three", then to 4, the start of
// "two".
INSTANTIATE_TEST_SUITE_P(
    Keys, InputLineEdit,
    ::testing::Values(
        EditCase{"typing replaces the marked text", 10, 20, "old", {std::string("new")}, "new", 3, 0},
        EditCase{"a cursor key unmarks, then typing inserts",
                 10,
                 20,
                 "old",
                 {tui::kKbHome, std::string("ab")},
                 "abold",
                 2,
                 0},
        EditCase{"backspace and delete",
                 10,
                 20,
                 "abcd",
                 {tui::kKbLeft, tui::kKbBack, tui::kKbHome, tui::kKbDel},
                 "bd",
                 0,
                 0},
        EditCase{"backspace on marked text removes it all", 10, 20, "abcd", {tui::kKbBack}, "", 0, 0},
        EditCase{"full line refuses more", 10, 3, "", {std::string("12345")}, "123", 3, 0},
        EditCase{"overwrite mode", 10, 5, "abc", {tui::kKbHome, tui::kKbIns, std::string("XY")}, "XYc", 2, 0},
        EditCase{"ctrl-y clears", 10, 5, "abc", {tui::kKbEnd, tui::kKbCtrlY}, "", 0, 0},
        EditCase{"words", 20, 30, "one two three", {tui::kKbCtrlLeft, tui::kKbCtrlLeft}, "one two three", 4, 0},
        // A 36-cell line shows 34 characters: 40 typed ones scroll it by 6.
        EditCase{"40 characters in a 36-cell line", 36, 40, "", {k40}, k40, 40, 6},
        EditCase{"home scrolls back", 36, 40, "", {k40, tui::kKbHome}, k40, 0, 0},
        EditCase{"end after home", 36, 40, "", {k40, tui::kKbHome, tui::kKbEnd}, k40, 40, 6},
        // The 3-character days field is 5 cells wide: three show, no scroll.
        EditCase{"days field", 5, 3, "7", {std::string("300")}, "300", 3, 0},
        EditCase{"left past the first shown scrolls",
                 6,
                 10,
                 "",
                 {std::string("abcdefgh"), tui::kKbLeft, tui::kKbLeft, tui::kKbLeft, tui::kKbLeft, tui::kKbLeft},
                 "abcdefgh",
                 3,
                 3}));

TEST(InputLineDraw, ArrowsShowTextBeyondEitherEnd) {
  tui::Group g({0, 0, 10, 1});
  auto* line = g.Make<tui::InputLine>(tui::Rect(0, 0, 6, 1), 10);
  g.SetCurrent(line);
  line->SetText("abcdefgh");  // cursor at the end: "efgh" shown, more to the left
  tui::CellBuffer screen(10, 1);
  g.DrawTo(screen);
  EXPECT_EQ(screen.RowText(0), "\u25C4efgh     ");
  tui::Event home = tui::Event::Key(tui::kKbHome);
  line->HandleEvent(home);
  g.DrawTo(screen);
  EXPECT_EQ(screen.RowText(0), " abcd\u25BA    ");
  // The left end cell is kept for the arrow, so text position 0 is drawn at x = 1.
  EXPECT_EQ(line->Cursor(), (tui::Point{1, 0}));
}

TEST(InputLineDraw, CharactersAreCp437) {
  tui::Group g({0, 0, 10, 1});
  auto* line = g.Make<tui::InputLine>(tui::Rect(0, 0, 10, 1), 10);
  tui::Event e = tui::Event::Char(0x82);  // e acute
  g.SetCurrent(line);
  line->HandleEvent(e);
  // One byte is stored, the CP437 code itself; it becomes U+00E9 only when the row is read back as
  // text.
  EXPECT_EQ(line->Text(), "\x82");
  tui::CellBuffer screen(10, 1);
  g.DrawTo(screen);
  EXPECT_EQ(screen.RowText(0), " \u00E9        ");
}

}  // namespace
