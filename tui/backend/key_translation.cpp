#include "tui/backend/key_translation.h"

#include <string_view>

#include "common/cp437.h"
#include "tui/keys.h"

namespace tui {
namespace {

constexpr char32_t kEscape = 0x1B;
constexpr char32_t kDelete = 0x7F;

// Alt with a punctuation key: the key's scan code. A shifted character
// stands for the key that carries it.
struct AltPunctuation {
  char plain, shifted;
  std::uint16_t code;
};
constexpr AltPunctuation kAltPunctuation[] = {{'-', '_', 0x8200}, {'=', '+', 0x8300},  {'[', '{', 0x1A00},
                                              {']', '}', 0x1B00}, {';', ':', 0x2700},  {'\'', '"', 0x2800},
                                              {'`', '~', 0x2900}, {'\\', '|', 0x2B00}, {',', '<', 0x3300},
                                              {'.', '>', 0x3400}, {'/', '?', 0x3500},  {' ', ' ', 0x3900}};
// The digit under each shifted character of the top row.
constexpr std::string_view kShiftedDigits = ")!@#$%^&*(";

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
  switch (ch) {
    case U'\b':
    case kDelete: return Event::Key(0x0E00);
    case U'\r':
    case U'\n': return Event::Key(0x1C00);
    case U'\t': return Event::Key(0xA500);
    default: break;
  }
  if (ch < 0x20 || ch >= 0x7F) return std::nullopt;
  char c = static_cast<char>(ch);
  if (const auto at = kShiftedDigits.find(c); at != std::string_view::npos) c = static_cast<char>('0' + at);
  if (const std::uint16_t code = AltCode(c)) return Event::Key(code);
  for (const AltPunctuation& p : kAltPunctuation)
    if (c == p.plain || c == p.shifted) return Event::Key(p.code);
  return std::nullopt;
}

}  // namespace tui
