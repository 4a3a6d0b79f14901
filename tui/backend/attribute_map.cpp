#include "tui/backend/attribute_map.h"

#include "common/pc_colors.h"

namespace tui {

int CursesColorOf(int pc_color) { return static_cast<int>(common::AnsiColorOf(static_cast<unsigned>(pc_color))); }

TerminalStyle StyleFor(std::uint8_t attr, bool colors, bool sixteen_colors) {
  TerminalStyle s;
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  if (colors) {
    s.background = bg;
    s.foreground = sixteen_colors ? fg : (fg & 7);
    s.bold = !sixteen_colors && (fg & 8) != 0;
    return s;
  }
  s.reverse = bg != 0;
  s.bold = (fg & 8) != 0;
  s.underline = bg == 0 && (fg & 7) == 1;
  return s;
}

}  // namespace tui
