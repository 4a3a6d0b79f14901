// Text taken from files (names from a damaged record, stored paths) made safe
// to print on a terminal: a control byte could otherwise move the cursor,
// clear the screen or change colours under the sysop's eyes.
#pragma once

#include <string>
#include <string_view>

namespace common {

// Control bytes (00h to 1Fh and 7Fh) in the caret form a terminal user knows
// from `cat -v`: 1Bh is "^[", 07h "^G", 7Fh "^?". Every other byte is kept.
std::string EscapeControlBytes(std::string_view text);

}  // namespace common
