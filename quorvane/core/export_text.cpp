#include "quorvane/core/export_text.h"

#include <cstdio>
#include <ctime>

#include "common/cp437.h"
#include "common/escaped_text.h"
#include "quorvane/core/new_file_rule.h"

namespace quorvane {
namespace {

// What each code shows as, in UTF-8: its glyph from the one CP437 table, or
// the caret form for a control byte. Built once, so a million lines cost one
// lookup a byte.
struct Shown {
  char bytes[4];
  std::uint8_t size;
};

std::array<Shown, 256> MakeShownTable() {
  std::array<Shown, 256> table{};
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    std::string text = (code < 0x20 || code == 0x7F) ? common::EscapeControlBytes(std::string_view(&c, 1)) : "";
    if (text.empty()) common::AppendUtf8(text, common::Cp437Glyph(static_cast<std::uint8_t>(code)));
    Shown& shown = table[static_cast<std::size_t>(code)];
    shown.size = static_cast<std::uint8_t>(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) shown.bytes[i] = text[i];
  }
  return table;
}

const std::array<Shown, 256>& ShownTable() {
  static const std::array<Shown, 256> table = MakeShownTable();
  return table;
}

// Appends `cp437` as shown; `special` gives the escape of a character the
// target form reserves (nullptr for the others). Runs of printable ASCII
// that need no escape are copied whole.
template <class Special>
void AppendShown(std::string& out, std::string_view cp437, Special special) {
  const auto& table = ShownTable();
  std::size_t run = 0;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const auto code = static_cast<unsigned char>(cp437[i]);
    const char* escape = special(code);
    if (escape == nullptr && code >= 0x20 && code < 0x7F) continue;
    out.append(cp437.substr(run, i - run));
    run = i + 1;
    if (escape != nullptr) {
      out += escape;
      continue;
    }
    const Shown& shown = table[code];
    if (code >= 0x80) {
      out.append(shown.bytes, shown.size);  // a glyph: no byte of it is ASCII
      continue;
    }
    // A caret form is ASCII text, escaped as any other: 1Ch is a caret and a
    // backslash, which would start an escape in JSON.
    for (std::uint8_t k = 0; k < shown.size; ++k) {
      const char* inner = special(static_cast<unsigned char>(shown.bytes[k]));
      if (inner != nullptr) out += inner;
      else out += shown.bytes[k];
    }
  }
  out.append(cp437.substr(run));
}

// The escapes as function objects, so that the loop above inlines them.
struct NoEscape {
  const char* operator()(unsigned char) const { return nullptr; }
};

struct JsonEscape {
  const char* operator()(unsigned char c) const {
    if (c == '"') return "\\\"";
    if (c == '\\') return "\\\\";
    return nullptr;
  }
};

struct HtmlEscape {
  const char* operator()(unsigned char c) const {
    switch (c) {
      case '&': return "&amp;";
      case '<': return "&lt;";
      case '>': return "&gt;";
      case '"': return "&quot;";
      case '\'': return "&#39;";
      default: return nullptr;
    }
  }
};

}  // namespace

std::string SafeUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() + cp437.size() / 2);
  AppendShown(out, cp437, NoEscape{});
  return out;
}

void AppendSafeUtf8(std::string& out, std::string_view cp437) { AppendShown(out, cp437, NoEscape{}); }
void AppendJsonText(std::string& out, std::string_view cp437) { AppendShown(out, cp437, JsonEscape{}); }
void AppendHtmlText(std::string& out, std::string_view cp437) { AppendShown(out, cp437, HtmlEscape{}); }

std::optional<std::string> IsoDate(const std::array<std::uint8_t, 8>& d) {
  const std::optional<FileDay> day = CalendarDay(d);
  if (!day) return std::nullopt;
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(day->year), static_cast<int>(day->month),
                static_cast<int>(day->day));
  return std::string(text);
}

std::string IsoMoment(const platform::DosDateTime& clock) {
  std::tm local{};
  local.tm_year = static_cast<int>(clock.date.year) - 1900;
  local.tm_mon = static_cast<int>(clock.date.month) - 1;
  local.tm_mday = static_cast<int>(clock.date.day);
  local.tm_hour = static_cast<int>(clock.time.hour);
  local.tm_min = static_cast<int>(clock.time.minute);
  local.tm_sec = static_cast<int>(clock.time.second);
  // The local fields read as UTC, less the moment itself: the zone's offset.
  const long long offset_minutes = (static_cast<long long>(::timegm(&local)) - clock.seconds_since_1970) / 60;
  const long long magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
  char text[40];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u%c%02lld:%02lld", clock.date.year, clock.date.month,
                clock.date.day, clock.time.hour, clock.time.minute, clock.time.second, offset_minutes < 0 ? '-' : '+',
                magnitude / 60, magnitude % 60);
  return text;
}

}  // namespace quorvane
