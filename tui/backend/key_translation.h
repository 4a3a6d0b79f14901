// Single characters from the terminal as framework key events.
#pragma once

#include <optional>

#include "tui/event.h"

namespace tui {

// A character typed on the terminal (Unicode): control characters become
// their keys (Enter, Tab, Backspace, Ctrl letters); printable characters
// become their CP437 code. A character that CP437 cannot show is refused.
std::optional<Event> TranslateTypedChar(char32_t ch);
// Esc followed at once by an ASCII character: Alt with that key, by the PC
// code of the key that carries it (Alt-X, Alt-1, Alt-[; Alt-! is Alt-1).
// Backspace, Enter and Tab have Alt codes of their own; other control
// characters, and characters beyond ASCII, have none.
std::optional<Event> TranslateAltChar(char32_t ch);

}  // namespace tui
