// The PC character set: what each byte of our text files shows on screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// The glyph of every code, control codes included (0x01 is the smiling face).
char32_t Cp437Glyph(std::uint8_t code);

// The code that shows a Unicode character, if any.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t ch);

// Text for a UTF-8 terminal: printable codes become their glyphs; the control
// codes below 0x20 pass through, since they steer the terminal (CR, LF, ESC).
std::string Cp437TextToUtf8(std::string_view cp437);

void AppendUtf8(std::string& out, char32_t ch);

// Text from the host (a command-line word) as CP437, read as a terminal's
// typing is: well-formed UTF-8 becomes its CP437 character, and the bytes of
// an ill-formed sequence are taken as the CP437 codes they are. A character
// CP437 has not is refused: nothing, and `refused` set to it.
std::optional<std::string> Cp437FromHostText(std::string_view text, char32_t* refused = nullptr);

}  // namespace common
