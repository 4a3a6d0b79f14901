#include "quorvane/core/export_text.h"

#include <cassert>
#include <cstdio>
#include <cstring>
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

// The escapes as function objects, applied once a code as the tables below
// are built.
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

// What each code becomes in one form: nothing for a byte copied as it is
// (printable ASCII the form does not reserve), else its replacement, the
// glyph or caret form already escaped. A caret form is ASCII text, escaped
// as any other: 1Ch is a caret and a backslash, which would start an escape
// in JSON. At most 6 bytes ("&quot;").
struct Replacement {
  char bytes[7];
  std::uint8_t size;  // 0: copied as it is
};
using FormTable = std::array<Replacement, 256>;

template <class Special>
FormTable MakeFormTable(Special special, [[maybe_unused]] std::size_t most_per_code) {
  const auto& shown = ShownTable();
  FormTable table{};
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<unsigned char>(code);
    std::string text;
    if (const char* escape = special(c)) {
      text = escape;
    } else if (c >= 0x80) {
      text.assign(shown[c].bytes, shown[c].size);  // a glyph: no byte of it is ASCII
    } else if (c < 0x20 || c == 0x7F) {
      for (std::uint8_t k = 0; k < shown[c].size; ++k) {
        const auto inner = static_cast<unsigned char>(shown[c].bytes[k]);
        if (const char* e = special(inner)) text += e;
        else text += static_cast<char>(inner);
      }
    }
    assert(text.size() <= most_per_code && text.size() < sizeof(Replacement::bytes));
    Replacement& r = table[c];
    r.size = static_cast<std::uint8_t>(text.size());
    text.copy(r.bytes, sizeof r.bytes);
  }
  return table;
}

// Codes tested 16 or 8 at a time, in the compiler's vector types (SSE2 on
// x86-64, NEON on ARM, plain code where there are none).
using Block16 = std::uint8_t __attribute__((vector_size(16)));
using Block8 = std::uint8_t __attribute__((vector_size(8)));

// Whether none of the codes of the block at `p` needs a replacement in a
// form that reserves `Specials`: each is printable ASCII (20h to 7Eh) and
// none is reserved. Most text is.
template <class Block, char... Specials>
bool BlockIsPlain(const char* p) {
  Block codes;
  std::memcpy(&codes, p, sizeof codes);
  auto failing = (codes < 0x20) | (codes > 0x7E);  // each lane all ones where a code fails
  ((failing |= (codes == static_cast<std::uint8_t>(Specials))), ...);
  std::uint64_t words[sizeof(Block) / sizeof(std::uint64_t)];
  std::memcpy(words, &failing, sizeof words);
  std::uint64_t any = 0;
  for (const std::uint64_t w : words) any |= w;
  return any == 0;
}

// One code through `table`: copied as it is, or its replacement.
inline char* PutCode(char* out, char code, const FormTable& table) {
  const Replacement& r = table[static_cast<unsigned char>(code)];
  if (r.size == 0) {
    *out = code;
    return out + 1;
  }
  std::memcpy(out, r.bytes, r.size);
  return out + r.size;
}

// A block of codes through `table`: copied whole when plain, else a code
// at a time.
template <class Block, char... Specials>
char* PutBlock(char* out, const char* p, const FormTable& table) {
  if (BlockIsPlain<Block, Specials...>(p)) {
    std::memcpy(out, p, sizeof(Block));
    return out + sizeof(Block);
  }
  for (std::size_t i = 0; i < sizeof(Block); ++i) out = PutCode(out, p[i], table);
  return out;
}

// Writes `cp437` through `table` at `out`, which has room for the form's
// most bytes a code, and returns the end: blocks of 16 codes, then one of
// 8 when as many are left, then the last few a code at a time.
template <char... Specials>
char* PutShown(char* out, std::string_view cp437, const FormTable& table) {
  const char* p = cp437.data();
  const char* const end = p + cp437.size();
  const auto left = [&] { return static_cast<std::size_t>(end - p); };
  for (; left() >= sizeof(Block16); p += sizeof(Block16)) out = PutBlock<Block16, Specials...>(out, p, table);
  if (left() >= sizeof(Block8)) {
    out = PutBlock<Block8, Specials...>(out, p, table);
    p += sizeof(Block8);
  }
  for (; p != end; ++p) out = PutCode(out, *p, table);
  return out;
}

// PutShown at the end of `out`, grown by the most the text can become and
// cut back to what it did.
template <char... Specials>
void AppendShown(std::string& out, std::string_view cp437, const FormTable& table, std::size_t most_per_code) {
  const std::size_t start = out.size();
  out.resize(start + most_per_code * cp437.size());
  const char* const end = PutShown<Specials...>(out.data() + start, cp437, table);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

const FormTable& Utf8Table() {
  static const FormTable table = MakeFormTable(NoEscape{}, kMostUtf8BytesPerCode);
  return table;
}
const FormTable& JsonTable() {
  static const FormTable table = MakeFormTable(JsonEscape{}, kMostJsonBytesPerCode);
  return table;
}
const FormTable& HtmlTable() {
  static const FormTable table = MakeFormTable(HtmlEscape{}, kMostHtmlBytesPerCode);
  return table;
}

}  // namespace

std::string SafeUtf8(std::string_view cp437) {
  std::string out;
  AppendShown<>(out, cp437, Utf8Table(), kMostUtf8BytesPerCode);
  return out;
}

void AppendSafeUtf8(std::string& out, std::string_view cp437) {
  AppendShown<>(out, cp437, Utf8Table(), kMostUtf8BytesPerCode);
}
char* PutJsonText(char* out, std::string_view cp437) { return PutShown<'"', '\\'>(out, cp437, JsonTable()); }
void AppendJsonText(std::string& out, std::string_view cp437) {
  const std::size_t start = out.size();
  out.resize(start + kMostJsonBytesPerCode * cp437.size());
  out.resize(static_cast<std::size_t>(PutJsonText(out.data() + start, cp437) - out.data()));
}
void AppendHtmlText(std::string& out, std::string_view cp437) {
  AppendShown<'&', '<', '>', '"', '\''>(out, cp437, HtmlTable(), kMostHtmlBytesPerCode);
}

std::optional<std::string> IsoDate(const std::array<std::uint8_t, 8>& d) {
  char text[kIsoDateChars];
  if (!PutIsoDate(d, text)) return std::nullopt;
  return std::string(text, sizeof text);
}

bool PutIsoDate(const std::array<std::uint8_t, 8>& d, char (&text)[kIsoDateChars]) {
  const std::optional<FileDay> day = CalendarDay(d);
  if (!day) return false;
  // By hand, not printf: two million dates in a run with every export. A
  // stored date's year is 1980 to 2079: two pairs of digits, as the month
  // and the day are.
  const auto put_pair = [&text](std::size_t at, std::int32_t n) {
    text[at] = static_cast<char>('0' + n / 10);
    text[at + 1] = static_cast<char>('0' + n % 10);
  };
  put_pair(0, day->year / 100);
  put_pair(2, day->year % 100);
  text[4] = '-';
  put_pair(5, day->month);
  text[7] = '-';
  put_pair(8, day->day);
  return true;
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
