// The exports' texts and dates. Any CP437 text, escaped for JSON, is one
// valid JSON string that decodes to the text's UTF-8 form, and escaped for
// HTML holds no markup character and decodes to the same form; that form
// holds no control byte. The first 8 bytes, taken as a stored date, get an
// ISO date exactly when a model of the rule (each pair read as a number, the
// separators not read) names a day of the calendar, and then the ISO date is
// that day and the day the new-file mark counts from.
#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "common/cp437.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/text_model.h"
#include "quorvane/core/export_text.h"
#include "quorvane/core/new_file_rule.h"

namespace {

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The body of a JSON string (RFC 8259) decoded; nothing when it is not one:
// a raw control character, a quotation mark, or a bad escape. \u escapes of
// the basic plane only (the exports write none).
std::optional<std::string> DecodeJsonString(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (static_cast<unsigned char>(c) < 0x20 || c == '"') return std::nullopt;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i == s.size()) return std::nullopt;
    switch (s[i]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        if (i + 4 >= s.size()) return std::nullopt;
        unsigned cp = 0;
        for (std::size_t k = 1; k <= 4; ++k) {
          const int h = Hex(s[i + k]);
          if (h < 0) return std::nullopt;
          cp = cp * 16 + static_cast<unsigned>(h);
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) return std::nullopt;
        common::AppendUtf8(out, static_cast<char32_t>(cp));
        i += 4;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

// HTML text decoded, the five references the page uses and no others; nothing
// when a markup character stands raw or an ampersand starts anything else.
std::optional<std::string> DecodeHtmlText(std::string_view s) {
  static constexpr std::pair<std::string_view, char> kReferences[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '<' || c == '>' || c == '"' || c == '\'') return std::nullopt;
    if (c != '&') {
      out += c;
      ++i;
      continue;
    }
    bool known = false;
    for (const auto& [reference, ch] : kReferences)
      if (s.substr(i).starts_with(reference)) {
        out += ch;
        i += reference.size();
        known = true;
        break;
      }
    if (!known) return std::nullopt;
  }
  return out;
}

// The rule as the manual gives it, apart from the program's code.
std::optional<std::chrono::year_month_day> ModelDay(std::string_view stored) {
  const auto pair = [stored](std::size_t at) { return fuzz::NumberModel(stored.substr(at, 2)).value_or(0); };
  const int month = pair(0), day = pair(3), year_pair = pair(6);
  if (year_pair < 0 || month < 1 || month > 12 || day < 1) return std::nullopt;
  const int year = year_pair < 80 ? 2000 + year_pair : 1900 + year_pair;
  const std::chrono::year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                        std::chrono::day{static_cast<unsigned>(day)}};
  if (!ymd.ok()) return std::nullopt;
  return ymd;
}

void CheckTexts(std::string_view text) {
  const std::string shown = quorvane::SafeUtf8(text);
  for (const char c : shown)
    fuzz::Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, "no control byte is passed through");
  std::string json;
  quorvane::AppendJsonText(json, text);
  const auto decoded = DecodeJsonString(json);
  fuzz::Check(decoded.has_value(), "the JSON text is one valid JSON string");
  fuzz::Check(*decoded == shown, "the JSON string decodes to the text as shown");
  std::string html;
  quorvane::AppendHtmlText(html, text);
  const auto unescaped = DecodeHtmlText(html);
  fuzz::Check(unescaped.has_value(), "the HTML text holds no markup character");
  fuzz::Check(*unescaped == shown, "the HTML text decodes to the text as shown");
}

void CheckDate(std::string_view text) {
  std::array<std::uint8_t, 8> stored{};
  stored.fill(' ');
  for (std::size_t i = 0; i < stored.size() && i < text.size(); ++i) stored[i] = static_cast<std::uint8_t>(text[i]);
  const std::string stored_text(stored.begin(), stored.end());
  const auto model = ModelDay(stored_text);
  const auto iso = quorvane::IsoDate(stored);
  fuzz::Check(iso.has_value() == model.has_value(), "an ISO date exactly for a day of the calendar");
  if (!iso) return;
  const int year = static_cast<int>(model->year());
  const auto month = static_cast<unsigned>(model->month()), day = static_cast<unsigned>(model->day());
  char want[16];
  std::snprintf(want, sizeof want, "%04d-%02u-%02u", year, month, day);
  fuzz::Check(*iso == want, "the ISO date is the day read");
  fuzz::Check(quorvane::FileDayNumber(stored) ==
                  quorvane::DayNumber(year, static_cast<std::int32_t>(month), static_cast<std::int32_t>(day)),
              "the new-file mark counts from the same day");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  CheckTexts(text);
  CheckDate(text);
  return 0;
}
