// The tables of the key sequences terminals send: which final byte, number
// or keypad letter names which key, which modifiers a sequence carries, and
// the PC key code of each key with Shift, Ctrl or Alt. The decoder
// (input_decoder.h) parses the bytes; these tables give them meaning.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tui::keyseq {

// clang-format off
enum class Key : std::uint8_t {
  kUp, kDown, kRight, kLeft, kHome, kEnd, kPgUp, kPgDn, kIns, kDel,
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
};
// clang-format on

struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;

  Modifiers operator|(Modifiers o) const { return {shift || o.shift, alt || o.alt, ctrl || o.ctrl}; }
};

// xterm's modifier parameter, 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta); Meta
// counts as Alt. Nothing for values outside 1..16.
std::optional<Modifiers> XtermModifiers(int parameter);

// The PC code of `key`: Ctrl before Alt before Shift, since the PC has no
// codes for the combinations. Shift changes only the function keys; the
// PC gives Shift with a cursor key the key's own code.
std::uint16_t PcCode(Key key, Modifiers mods);

struct Named {
  Key key;
  Modifiers implied;  // rxvt marks Shift and Ctrl arrows by the final's case
};

// ESC [ <final>, also with parameters: xterm (A-D, H, F, P-S, with 1;m),
// ANSI-BBS terminals (K End, V PgUp, U PgDn, @ Ins), rxvt (a-d Shift arrows).
std::optional<Named> CsiFinal(char final);
// ESC O <final>: xterm's application mode (A-D, H, F), F1-F4 (P-S), rxvt's
// Ctrl arrows (a-d).
std::optional<Named> Ss3Final(char final);
// ESC [ n ~ (and rxvt's n $, n ^, n @): VT220 and xterm numbers.
std::optional<Key> TildeNumber(int number);
// ESC [ [ <final>: the Linux console's F1-F5.
std::optional<Key> LinuxConsoleFinal(char final);
// ESC O <final> of the numeric keypad in application mode: the character it
// stands for ('\r' for its Enter key).
std::optional<char> KeypadFinal(char final);

// The PC code for a terminfo key capability ("khome", "kf18"), for the
// strings the current terminal description adds to the decoder's table.
// Function keys follow ncurses' numbering in blocks of twelve: plain,
// Shift, Ctrl, Ctrl-Shift, Alt.
std::optional<std::uint16_t> TerminfoKeyCode(std::string_view capname);
// The capabilities TerminfoKeyCode knows, for the back end to look up.
std::string_view TerminfoKeyName(std::size_t index);  // "" past the end

}  // namespace tui::keyseq
