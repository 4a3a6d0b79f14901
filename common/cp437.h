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

}  // namespace common
