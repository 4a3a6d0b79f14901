// How a PC text attribute is shown on a terminal.
#pragma once

#include <cstdint>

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

}  // namespace tui
