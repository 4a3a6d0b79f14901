// The colours the menu screen shows on a real terminal (tmux), cell by
// cell, on terminals of eight colours and of more: what the terminal was
// told, read back from tmux's own screen, against the PC attributes of the
// screen. A foreground and background swapped, or the pair that trades
// places with ncurses' fixed pair 0 gone wrong, shows here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/quorvane/shell/terminal_run.h"
#include "tests/quorvane/shell/tmux_session.h"

namespace {

using shelltest::TerminalRun;

// A cell as tmux holds it: colour numbers (-1 the terminal's default) and bold.
struct TermCell {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  friend bool operator==(const TermCell&, const TermCell&) = default;
};

std::string Show(const TermCell& c) {
  return "fg " + std::to_string(c.fg) + " bg " + std::to_string(c.bg) + (c.bold ? " bold" : "");
}

// The rows of `capture-pane -e`: SGR sequences set the state, every other
// character (one per cell on this screen) takes it.
std::vector<std::vector<TermCell>> Cells(const std::string& escapes) {
  std::vector<std::vector<TermCell>> rows(1);
  TermCell now;
  for (std::size_t i = 0; i < escapes.size(); ++i) {
    const auto b = static_cast<unsigned char>(escapes[i]);
    if (b == '\n') {
      rows.emplace_back();
    } else if (b == 0x1B && i + 1 < escapes.size() && escapes[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < escapes.size() && !(escapes[end] >= 0x40 && escapes[end] <= 0x7E)) ++end;
      if (end < escapes.size() && escapes[end] == 'm') {
        std::vector<int> p;
        std::string n;
        for (std::size_t k = i + 2; k <= end; ++k) {
          if (escapes[k] == ';' || k == end) {
            p.push_back(n.empty() ? 0 : std::stoi(n));
            n.clear();
          } else {
            n += escapes[k];
          }
        }
        for (std::size_t k = 0; k < p.size(); ++k) {
          const int v = p[k];
          if (v == 0) now = {};
          else if (v == 1) now.bold = true;
          else if (v == 22) now.bold = false;
          else if (v >= 30 && v <= 37) now.fg = v - 30;
          else if (v == 39) now.fg = -1;
          else if (v >= 40 && v <= 47) now.bg = v - 40;
          else if (v == 49) now.bg = -1;
          else if (v >= 90 && v <= 97) now.fg = v - 90 + 8;
          else if (v >= 100 && v <= 107) now.bg = v - 100 + 8;
          else if ((v == 38 || v == 48) && k + 2 < p.size() && p[k + 1] == 5) {
            (v == 38 ? now.fg : now.bg) = p[k + 2];
            k += 2;
          }
        }
      }
      i = end;
    } else if ((b & 0xC0) != 0x80) {
      rows.back().push_back(now);
    }
  }
  return rows;
}

// The terminal colour of a PC colour number 0..7.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// What a PC attribute must look like: bright foregrounds as the bright
// colours where there are sixteen, as bold where there are eight.
TermCell Expected(int attr, bool sixteen) {
  const int fg = attr & 0x0F, bg = (attr >> 4) & 7;
  return {kAnsi[fg & 7] + (sixteen && (fg & 8) ? 8 : 0), kAnsi[bg], !sixteen && (fg & 8) != 0};
}

struct TermCase {
  const char* term;
  bool sixteen;
  friend void PrintTo(const TermCase& c, std::ostream* os) { *os << c.term; }
};

// Rows of a screen as PC attributes, one letter a cell from column x.
struct Row {
  int y;
  int x;
  std::string letters;
  std::size_t glyphs;  // how far the row has glyphs that are not blanks
};

int AttrOf(char letter) {
  switch (letter) {
    case 'm': return 0x70;  // the bars
    case 'h': return 0x74;  // their hot letters and keys
    case 'd': return 0x71;  // the desktop
    case 'C': return 0x3F;  // the about box's frame: bright white on cyan
    case 'j': return 0x3A;  // its close icon
    case 'c': return 0x30;  // inside it
    case 'y': return 0x3E;  // the product line
    case 'x': return 0x08;  // shadow: dark grey on black
  }
  ADD_FAILURE() << "no attribute for " << letter;
  return 0;
}

class MenuScreenColours : public TerminalRun, public ::testing::WithParamInterface<TermCase> {
 protected:
  void ExpectRows(const std::vector<Row>& want) {
    const TermCase& c = GetParam();
    const std::string escapes = tmux.AllCellsWithColours();
    const auto rows = Cells(escapes);
    ASSERT_GE(rows.size(), 25u) << escapes;
    for (const Row& r : want) {
      const auto& row = rows[static_cast<std::size_t>(r.y)];
      // Where the terminal can erase to the end of a line in a colour, tmux
      // reports the blanks so made as no cells at all: a row must reach its
      // last glyph, and every cell it has is checked.
      ASSERT_GE(row.size(), r.x + r.glyphs) << "row " << r.y << " of\n" << escapes;
      int wrong = 0;
      for (std::size_t i = 0; i < r.letters.size() && r.x + i < row.size(); ++i) {
        const std::size_t x = r.x + i;
        const TermCell want_cell = Expected(AttrOf(r.letters[i]), c.sixteen);
        if (row[x] != want_cell && ++wrong <= 3)
          ADD_FAILURE() << c.term << ": cell (" << x << "," << r.y << ") of attribute " << AttrOf(r.letters[i])
                        << " shows " << Show(row[x]) << ", not " << Show(want_cell);
      }
      EXPECT_EQ(wrong, 0) << c.term << ": row " << r.y;
    }
  }
};

TEST_P(MenuScreenColours, EveryCellOfTheBarsAndTheDesktop) {
  StartProgram(dir.path(), std::string("TERM=") + GetParam().term);
  ASSERT_TRUE(tmux.WaitFor("Alt-X Quit")) << tmux.Screen();
  const std::string desktop(80, 'd');
  ExpectRows({{0, 0, "mmmmmhmmmmmmmmmmhm" + std::string(62, 'm'), 18},
              {1, 0, desktop, 80},
              {12, 0, desktop, 80},
              {23, 0, desktop, 80},
              {24, 0, "mmmmmmmmmmmmmmmmmmhhhmmmmmmmhhhhhmmmmm" + std::string(42, 'm'), 38}});
  // The about box: a bright foreground (bold on eight colours) and its
  // shadow, dark grey on black, which is black on black there: the pair
  // that trades numbers with ncurses' fixed one.
  tmux.Keys({"F10", "Enter", "a"});
  ASSERT_TRUE(tmux.WaitFor("OK")) << tmux.Screen();
  ExpectRows({{7, 17, "dCCCjCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCCdd", 46},
              {8, 17, "dCccccccccyyyyyyyyyyyyyyyyyyyyyyyyyccccccccCxx", 46},
              {18, 17, "dddxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 46}});
  tmux.Keys({"Escape", "M-x"});
  EXPECT_EQ(ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, MenuScreenColours,
                         ::testing::Values(TermCase{"screen", false}, TermCase{"xterm-256color", true}));

}  // namespace
