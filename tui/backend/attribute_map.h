// How a PC text cell is shown on a terminal: its attribute as a style and a
// colour pair, and its character where the terminal is not UTF-8. Pure
// functions, so the tests can take every case without a terminal.
#pragma once

#include <cstdint>
#include <vector>

namespace tui {

struct TerminalStyle {
  int foreground = 7;  // PC colour number 0..15 (colour terminals)
  int background = 0;  // 0..7
  bool bold = false;
  bool reverse = false;
  bool underline = false;
};

// With colours: the attribute's colours; bright foregrounds are drawn bold
// when the terminal has only eight colours. Without colours: a background
// shows as reverse video, a bright foreground as bold, and blue on black
// (the PC monochrome underline attribute) as underline.
TerminalStyle StyleFor(std::uint8_t attr, bool colors, bool sixteen_colors);

// The ncurses colour of a PC colour number 0..7.
int CursesColorOf(int pc_color);

// The ncurses colour pair a colour style is drawn with. With sixteen
// colours every background has sixteen pairs from 1. With eight, pair 0 is
// fixed as light grey on black, so black on black takes its number, 7.
int ColorPairOf(const TerminalStyle& style, bool sixteen_colors);

// Every pair ColorPairOf gives, with the ncurses colours it is set up with.
struct PairColors {
  int pair;
  int foreground;
  int background;
};
std::vector<PairColors> ColorPairTable(bool sixteen_colors);

// On a terminal that is not UTF-8: the line-drawing piece where the
// terminal's alternate set has one, by its VT100 letter ('q' the
// horizontal line), else 0 ...
char LineDrawingPiece(std::uint8_t code);
// ... and plain ASCII for the rest.
wchar_t AsciiFallback(std::uint8_t code);

}  // namespace tui
