#include "hobrin_dump/dump_text.h"

#include <ctime>

#include "common/cp437.h"
#include "common/escaped_text.h"

namespace hobrin_dump {

std::string ReadableUtf8(std::string_view cp437) { return common::Cp437TextToUtf8(common::EscapeControlBytes(cp437)); }

std::string JsonString(std::string_view utf8) {
  std::string out = "\"";
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string LocalTimeText(std::int64_t seconds_since_1970) {
  const auto t = static_cast<std::time_t>(seconds_since_1970);
  std::tm tm{};
  ::tzset();
  if (::localtime_r(&t, &tm) == nullptr) return "(no date the host can show)";
  char buf[64];
  if (std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S %Z", &tm) == 0) return "(no date the host can show)";
  return buf;
}

}  // namespace hobrin_dump
