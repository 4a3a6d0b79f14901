#include "hobrin_callers/shown_text.h"

#include "common/cp437.h"
#include "common/escaped_text.h"
#include "common/numbers.h"

namespace hobrin_callers {
namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

}  // namespace

std::string Cell(std::string_view cp437, std::size_t width) {
  std::string out;
  for (const char c : cp437) {
    const std::string shown = common::EscapeControlBytes(std::string_view(&c, 1));
    if (out.size() + shown.size() > width) break;
    out += shown;
  }
  out.append(width - out.size(), ' ');
  return out;
}

std::string Utf8(std::string_view cp437) {
  std::string out;
  for (const char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    if (IsControl(code)) out += common::EscapeControlBytes(std::string_view(&c, 1));
    else common::AppendUtf8(out, common::Cp437Glyph(code));
  }
  return out;
}

void AppendJsonString(std::string& out, std::string_view cp437) {
  out += '"';
  for (const char c : Utf8(cp437)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

void AppendHtml(std::string& out, std::string_view cp437) {
  for (const char c : Utf8(cp437)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
}

std::string MailAddress(const hobrin::HistoryRecord& r) {
  if (r.Zone == 0) return "";
  std::string address =
      common::Decimal(r.Zone) + ":" + common::Decimal(r.PhoneGroupA) + "/" + common::Decimal(r.PhoneGroupB);
  if (r.Point != 0) address += "." + common::Decimal(r.Point);
  return address;
}

std::int64_t Kilobytes(std::int32_t bytes) {
  const std::int64_t b = bytes;
  return b >= 0 ? (b + 512) / 1024 : -((-b + 512) / 1024);
}

std::int64_t Minutes(std::uint16_t seconds) { return (seconds + 59) / 60; }

}  // namespace hobrin_callers
