// Plain models of how our text readers are meant to behave, written apart
// from the readers (no buffering, whole text in hand) so a target can hold
// one against the other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

// A text read by lines and tokens: it ends at its last byte or before the
// first 1Ah; a line ends at CR, CR LF or a lone LF.
class TextModel {
 public:
  explicit TextModel(std::string_view text) : text_(text.substr(0, text.find('\x1a'))) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  std::string ReadLine(std::size_t max_chars) {
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
    std::string line(text_.substr(pos_, std::min(end - pos_, max_chars)));
    if (end < text_.size()) end += (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n') ? 2 : 1;
    pos_ = end;
    return line;
  }
  void SkipLine() { ReadLine(0); }
  // Bytes of code 32 and below are skipped, line ends included; a token is
  // the bytes above 32 that follow.
  std::optional<std::string> ReadToken() {
    while (pos_ < text_.size() && Code(text_[pos_]) <= 32) ++pos_;
    if (AtEnd()) return std::nullopt;
    const std::size_t start = pos_;
    while (pos_ < text_.size() && Code(text_[pos_]) > 32) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

 private:
  static unsigned Code(char c) { return static_cast<unsigned char>(c); }
  std::string_view text_;
  std::size_t pos_ = 0;
};

// Leading blanks, an optional sign, then decimal digits within the longint
// range, or "$" and hexadecimal digits of at most 32 bits (taken as a bit
// pattern, a sign negating it); nothing may follow.
inline std::optional<std::int32_t> NumberModel(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  const bool hex = i < text.size() && text[i] == '$';
  if (hex) ++i;
  if (i == text.size()) return std::nullopt;
  std::uint64_t value = 0;  // capped long before it could overflow
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
    if (value > (std::uint64_t{1} << 40)) return std::nullopt;  // far past either limit
  }
  if (hex) {
    if (value > 0xFFFFFFFFu) return std::nullopt;
    std::uint32_t pattern = static_cast<std::uint32_t>(value);
    if (negative) pattern = 0u - pattern;
    return static_cast<std::int32_t>(pattern);
  }
  const std::int64_t v = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(v);
}

inline std::int16_t Low16(std::int32_t v) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v)));
}

}  // namespace fuzz
