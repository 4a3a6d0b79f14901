#include "common/numbers.h"

#include <charconv>

namespace common {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The digits after "$": a bit pattern of at most 32 bits, negated as one.
std::optional<std::int32_t> ParseHexDigits(std::string_view digits, bool negative) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (const char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    v = (v << 4) | static_cast<std::uint64_t>(d);
    if (v > 0xFFFFFFFFu) return std::nullopt;
  }
  auto pattern = static_cast<std::uint32_t>(v);
  if (negative) pattern = 0u - pattern;
  return static_cast<std::int32_t>(pattern);
}

// Decimal digits: the signed value must fit a longint.
std::optional<std::int32_t> ParseDecimalDigits(std::string_view digits, bool negative) {
  if (digits.empty()) return std::nullopt;
  std::int64_t v = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    if (v > 2147483648LL) return std::nullopt;
  }
  if (negative) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

}  // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i < text.size() && text[i] == '$') return ParseHexDigits(text.substr(i + 1), negative);
  return ParseDecimalDigits(text.substr(i), negative);
}

std::string Decimal(std::int64_t v) { return std::to_string(v); }

void AppendPadLeft(std::string& out, std::int64_t v, std::size_t width) {
  char buf[24];
  const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
  const auto n = static_cast<std::size_t>(end - buf);
  if (n < width) out.append(width - n, ' ');
  out.append(buf, n);
}

void AppendZeroPad(std::string& out, std::int64_t v, std::size_t width) {
  char buf[24];
  const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  const auto end = std::to_chars(buf, buf + sizeof buf, magnitude).ptr;
  const auto n = static_cast<std::size_t>(end - buf);
  std::size_t room = width;
  if (v < 0) {
    out += '-';
    room = width > 0 ? width - 1 : 0;
  }
  if (n < room) out.append(room - n, '0');
  out.append(buf, n);
}

std::string PadLeft(std::int64_t v, std::size_t width) {
  std::string s;
  AppendPadLeft(s, v, width);
  return s;
}

std::string ZeroPad(std::int64_t v, std::size_t width) {
  std::string s;
  AppendZeroPad(s, v, width);
  return s;
}

std::string PadRight(std::string_view text, std::size_t width) {
  std::string s(text);
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

}  // namespace common
