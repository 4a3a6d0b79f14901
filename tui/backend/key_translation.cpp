#include "tui/backend/key_translation.h"

#include <curses.h>

#include <cstring>

#include "common/cp437.h"
#include "tui/keys.h"

namespace tui {
namespace {

constexpr char32_t kEscape = 0x1B;
constexpr char32_t kDelete = 0x7F;

// F1..F10 of each modifier start at these codes on the PC; F11 and F12 sit
// elsewhere.
constexpr std::uint16_t kPlainF1 = 0x3B00, kShiftF1 = 0x5400, kCtrlF1 = 0x5E00, kAltF1 = 0x6800;
constexpr std::uint16_t kF11 = 0x8500, kF12 = 0x8600;

// ncurses numbers function keys with modifiers in blocks of twelve, as
// xterm sends them: plain, Shift, Ctrl, Ctrl-Shift, Alt.
std::optional<std::uint16_t> FunctionKey(int n) {
  const int block = (n - 1) / 12, key = (n - 1) % 12;
  if (n < 1 || block > 4 || block == 3) return std::nullopt;
  if (key >= 10) return block == 0 ? std::optional<std::uint16_t>(key == 10 ? kF11 : kF12) : std::nullopt;
  const std::uint16_t base[] = {kPlainF1, kShiftF1, kCtrlF1, 0, kAltF1};
  return static_cast<std::uint16_t>(base[block] + (key << 8));
}

}  // namespace

std::optional<Event> TranslateTypedChar(char32_t ch) {
  switch (ch) {
    case U'\r':
    case U'\n': return Event::Key(kKbEnter);
    case U'\t': return Event::Key(kKbTab);
    case U'\b':
    case kDelete: return Event::Key(kKbBack);
    case kEscape: return Event::Key(kKbEsc);
    default: break;
  }
  if (ch < 0x20) return Event::Key(static_cast<std::uint16_t>(ch), static_cast<std::uint8_t>(ch));
  const auto code = common::Cp437FromUnicode(ch);
  if (!code) return std::nullopt;
  return Event::Char(*code);
}

std::optional<Event> TranslateAltChar(char32_t ch) {
  if (ch > 0x7F) return std::nullopt;
  const std::uint16_t code = AltCode(static_cast<char>(ch));
  if (code == 0) return std::nullopt;
  return Event::Key(code);
}

std::optional<Event> TranslateCursesKey(int key, const char* name) {
  if (key >= KEY_F(1) && key <= KEY_F(60)) {
    if (auto code = FunctionKey(key - KEY_F0)) return Event::Key(*code);
    return std::nullopt;
  }
  switch (key) {
    case KEY_LEFT: return Event::Key(kKbLeft);
    case KEY_RIGHT: return Event::Key(kKbRight);
    case KEY_UP: return Event::Key(kKbUp);
    case KEY_DOWN: return Event::Key(kKbDown);
    case KEY_HOME:
    case KEY_FIND: return Event::Key(kKbHome);
    case KEY_END:
    case KEY_SELECT: return Event::Key(kKbEnd);
    case KEY_PPAGE: return Event::Key(kKbPgUp);
    case KEY_NPAGE: return Event::Key(kKbPgDn);
    case KEY_IC: return Event::Key(kKbIns);
    case KEY_DC: return Event::Key(kKbDel);
    case KEY_BACKSPACE: return Event::Key(kKbBack);
    case KEY_ENTER: return Event::Key(kKbEnter);
    case KEY_BTAB: return Event::Key(kKbShiftTab);
    default: break;
  }
  if (name && std::strcmp(name, "kLFT5") == 0) return Event::Key(kKbCtrlLeft);
  if (name && std::strcmp(name, "kRIT5") == 0) return Event::Key(kKbCtrlRight);
  return std::nullopt;
}

}  // namespace tui
