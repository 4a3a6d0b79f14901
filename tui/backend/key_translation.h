// How terminal input becomes framework key events.
#pragma once

#include <optional>

#include "tui/event.h"

namespace tui {

// A character typed on the terminal (Unicode): control characters become
// their keys (Enter, Tab, Backspace, Ctrl letters); printable characters
// become their CP437 code. A character that CP437 cannot show is refused.
std::optional<Event> TranslateTypedChar(char32_t ch);
// Esc followed at once by a character: Alt with that letter or digit.
std::optional<Event> TranslateAltChar(char32_t ch);
// An ncurses key code (KEY_F(10), KEY_LEFT, ...); `name` is the terminal's
// name for keys ncurses defines at run time ("kLFT5" for Ctrl-Left).
std::optional<Event> TranslateCursesKey(int key, const char* name);

}  // namespace tui
