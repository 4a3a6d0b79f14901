/*
 * Turns a PC attribute byte into a terminal style, and a colour style into an ncurses pair number.
 * StyleFor's result goes to ColorPairOf, and ColorPairTable lists the pairs to set up, so those
 * two must use the same numbering. All three need the same sixteen_colors value. Characters have a
 * separate path: LineDrawingPiece is tried first and AsciiFallback takes what it leaves.
 */
#include "tui/backend/attribute_map.h"

#include "common/pc_colors.h"

namespace tui {

int CursesColorOf(int pc_color) { return static_cast<int>(common::AnsiColorOf(static_cast<unsigned>(pc_color))); }

TerminalStyle StyleFor(std::uint8_t attr, bool colors, bool sixteen_colors) {
  TerminalStyle s;
  const int fg = attr & 0x0F;
  // The mask drops the top bit of the attribute, so backgrounds stay within 0..7 and 0xF1 gets the
  // background of 0x71.
  const int bg = (attr >> 4) & 0x07;
  if (colors) {
    s.background = bg;
    s.foreground = sixteen_colors ? fg : (fg & 7);
    s.bold = !sixteen_colors && (fg & 8) != 0;
    return s;
  }
  s.reverse = bg != 0;
  s.bold = (fg & 8) != 0;
  // The bright bit is masked out, so 0x09 is underlined as well as bold.
  s.underline = bg == 0 && (fg & 7) == 1;
  return s;
}

// With sixteen colours 0x3E gives 1 + 3 * 16 + 14 = 63, and the range is 1..128. With eight it
// gives 3 * 8 + 6 = 30, and indexes 0 and 7 change places. A foreground above 7 there would run
// into the next background's pairs.
int ColorPairOf(const TerminalStyle& style, bool sixteen_colors) {
  if (sixteen_colors) return 1 + style.background * 16 + style.foreground;
  const int index = style.background * 8 + style.foreground;
  return index == 7 ? 0 : (index == 0 ? 7 : index);
}

// Gives 128 entries for sixteen colours and 63 for eight, where pair 0 is left out.
std::vector<PairColors> ColorPairTable(bool sixteen_colors) {
  std::vector<PairColors> table;
  if (sixteen_colors) {
    for (int bg = 0; bg < 8; ++bg)
      for (int fg = 0; fg < 16; ++fg)
        table.push_back({1 + bg * 16 + fg, CursesColorOf(fg) + (fg & 8), CursesColorOf(bg)});
    return table;
  }
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 8; ++fg) {
      const int index = bg * 8 + fg;
      if (index == 7) continue;  // pair 0, which ncurses keeps
      table.push_back({index == 0 ? 7 : index, CursesColorOf(fg), CursesColorOf(bg)});
    }
  return table;
}

// Single and double lines share a piece, and half blocks become the solid one, so some detail is
// lost.
char LineDrawingPiece(std::uint8_t code) {
  // clang-format off
  switch (code) {
    case 0xC4: case 0xCD: return 'q';  // horizontal line
    case 0xB3: case 0xBA: return 'x';  // vertical line
    case 0xDA: case 0xC9: return 'l';  // upper left corner
    case 0xBF: case 0xBB: return 'k';  // upper right corner
    case 0xC0: case 0xC8: return 'm';  // lower left corner
    case 0xD9: case 0xBC: return 'j';  // lower right corner
    case 0xC3: return 't';             // tee pointing right
    case 0xB4: return 'u';             // tee pointing left
    case 0xB0: case 0xB1: case 0xB2: return 'a';  // checker board
    case 0xDB: case 0xDC: case 0xDF: case 0xFE: return '0';  // solid block
    case 0x10: return '+';  // arrow pointing right
    case 0x11: return ',';  // arrow pointing left
    default: return 0;
  }
  // clang-format on
}

wchar_t AsciiFallback(std::uint8_t code) {
  // 0x7F is excluded because it is a control character in ASCII, though CP437 has a glyph for it.
  if (code >= 0x20 && code < 0x7F) return static_cast<wchar_t>(code);
  if (code == 0xF0) return L'=';
  return L'?';
}

}  // namespace tui
