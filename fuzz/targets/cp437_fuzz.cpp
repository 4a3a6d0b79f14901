// CP437 for a terminal: the UTF-8 form of any text is valid UTF-8 and gives
// back each code (control codes as themselves, every other code as the one
// glyph that maps back to it); any UTF-8 text maps only to codes whose glyph
// is the character given.
#include <vector>

#include "common/cp437.h"
#include "fuzz/support/fuzz_check.h"

namespace {

// Decodes strict UTF-8 (no overlong forms, no surrogates); nothing when invalid.
std::optional<std::vector<char32_t>> DecodeUtf8(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return std::nullopt;
    char32_t cp = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c >> 6) != 2) return std::nullopt;
      cp = (cp << 6) | (c & 0x3F);
    }
    static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    out.push_back(cp);
    i += n;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  const auto decoded = DecodeUtf8(common::Cp437TextToUtf8(text));
  fuzz::Check(decoded.has_value(), "the terminal form is valid UTF-8");
  fuzz::Check(decoded->size() == size, "one character per code");
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t code = data[i];
    const char32_t ch = (*decoded)[i];
    if (code < 0x20) {
      fuzz::Check(ch == code, "a control code passes through");
    } else {
      fuzz::Check(ch == common::Cp437Glyph(code), "a code shows its glyph");
      fuzz::Check(common::Cp437FromUnicode(ch) == code, "a glyph maps back to its code");
    }
  }
  if (const auto typed = DecodeUtf8(text)) {
    for (char32_t ch : *typed) {
      const auto code = common::Cp437FromUnicode(ch);
      if (code) fuzz::Check(common::Cp437Glyph(*code) == ch, "a typed character keeps its glyph");
    }
  }
  return 0;
}
