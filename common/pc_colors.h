// The eight PC colours in the order of the ANSI and curses colour numbers.
#pragma once

namespace common {

// PC order: black, blue, green, cyan, red, magenta, brown, light grey;
// ANSI order: black, red, green, yellow, blue, magenta, cyan, white. The
// bright bit (8) is the caller's to add.
constexpr unsigned AnsiColorOf(unsigned pc_color) {
  constexpr unsigned kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kOrder[pc_color & 7];
}

}  // namespace common
