#include "quorvane/core/export_text.h"

#include "common/cp437.h"
#include "common/escaped_text.h"
#include "quorvane/core/new_file_rule.h"

namespace quorvane {
namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Calls `put` with each character to show: the caret form's two ASCII
// characters for a control byte, the CP437 glyph for every other code.
template <class Put>
void ForEachShown(std::string_view cp437, Put put) {
  for (const char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    if (IsControl(code)) {
      for (const char shown : common::EscapeControlBytes(std::string_view(&c, 1))) put(static_cast<char32_t>(shown));
    } else {
      put(common::Cp437Glyph(code));
    }
  }
}

bool Digit(std::uint8_t c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string SafeUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 2);
  ForEachShown(cp437, [&out](char32_t ch) { common::AppendUtf8(out, ch); });
  return out;
}

void AppendJsonText(std::string& out, std::string_view cp437) {
  ForEachShown(cp437, [&out](char32_t ch) {
    if (ch == '"' || ch == '\\') out += '\\';
    common::AppendUtf8(out, ch);
  });
}

void AppendHtmlText(std::string& out, std::string_view cp437) {
  ForEachShown(cp437, [&out](char32_t ch) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: common::AppendUtf8(out, ch);
    }
  });
}

std::optional<std::string> IsoDate(const std::array<std::uint8_t, 8>& d) {
  for (const std::size_t at : {0u, 1u, 3u, 4u, 6u, 7u})
    if (!Digit(d[at])) return std::nullopt;
  const int month = (d[0] - '0') * 10 + (d[1] - '0');
  const int day = (d[3] - '0') * 10 + (d[4] - '0');
  const int year = FileYear((d[6] - '0') * 10 + (d[7] - '0'));
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return std::nullopt;
  if (day > kDays[month - 1] + (month == 2 && leap ? 1 : 0)) return std::nullopt;
  char text[11];
  text[0] = static_cast<char>('0' + year / 1000);
  text[1] = static_cast<char>('0' + year / 100 % 10);
  text[2] = static_cast<char>('0' + year / 10 % 10);
  text[3] = static_cast<char>('0' + year % 10);
  text[4] = '-';
  text[5] = static_cast<char>(d[0]);
  text[6] = static_cast<char>(d[1]);
  text[7] = '-';
  text[8] = static_cast<char>(d[3]);
  text[9] = static_cast<char>(d[4]);
  text[10] = '\0';
  return std::string(text);
}

}  // namespace quorvane
