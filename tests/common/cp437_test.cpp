#include "common/cp437.h"

#include <gtest/gtest.h>

namespace common {
namespace {

TEST(Cp437, BoxAndShadeGlyphs) {
  const std::pair<std::uint8_t, char32_t> cases[] = {{0xB3, U'│'}, {0xCD, U'═'}, {0xD5, U'╒'}, {0xD1, U'╤'},
                                                     {0xB8, U'╕'}, {0xC6, U'╞'}, {0xCF, U'╧'}, {0xB5, U'╡'},
                                                     {0xD4, U'╘'}, {0xBE, U'╛'}, {0xD8, U'╪'}, {0xB0, U'░'},
                                                     {0xB1, U'▒'}, {0xB2, U'▓'}, {0xDB, U'█'}, {0xF0, U'≡'},
                                                     {0x81, U'ü'}, {0xE1, U'ß'}, {0x01, U'☺'}, {0x7F, U'⌂'},
                                                     {'A', U'A'}};
  for (auto [code, glyph] : cases) {
    EXPECT_EQ(Cp437Glyph(code), glyph) << int(code);
    EXPECT_EQ(Cp437FromUnicode(glyph), code) << int(code);
  }
}

TEST(Cp437, EveryGlyphMapsBackToItsCode) {
  for (int code = 1; code < 256; ++code) {
    if (code == 0x20 || code == 0xFF) continue;  // space and no-break space look alike
    EXPECT_EQ(Cp437FromUnicode(Cp437Glyph(static_cast<std::uint8_t>(code))), code) << code;
  }
}

TEST(Cp437, TextToUtf8KeepsControlCodes) {
  EXPECT_EQ(Cp437TextToUtf8("\xD5\xCD\xB8\r\n\x1b[0m"), "╒═╕\r\n\x1b[0m");
  EXPECT_FALSE(Cp437FromUnicode(U'€').has_value());
}

// A command-line word as the menu screen's typing takes it: UTF-8 to the
// CP437 code, a byte of no UTF-8 sequence as the code it is, and a character
// CP437 has not refused and named.
TEST(Cp437, HostTextAsTyped) {
  struct Case {
    std::string_view text;
    std::optional<std::string_view> cp437;
    char32_t refused = 0;
  };
  const Case cases[] = {
      {"C:\\BBS\\", "C:\\BBS\\"},
      {"C:\\CAF\xC3\x89\\", "C:\\CAF\x90\\"},    // É
      {"\xE2\x95\x90\xE2\x96\x91", "\xCD\xB0"},  // ═░, three bytes each
      {"C:\\CAF\x90\\", "C:\\CAF\x90\\"},        // CP437 already: no UTF-8 starts with 90h
      {"\xC3", "\xC3"},                          // cut short at the end
      {"\xC3(", "\xC3("},                        // a lead byte without its follower
      {"\xC0\x80", "\xC0\x80"},                  // overlong NUL: not UTF-8
      {"\xED\xA0\x80", "\xED\xA0\x80"},          // a surrogate: not UTF-8
      {"\xF0\x9F\x98\x80", std::nullopt, U'\U0001F600'},
      {"price \xE2\x82\xAC"
       "5",
       std::nullopt, U'\u20AC'},
  };
  for (const Case& c : cases) {
    char32_t refused = 0;
    const auto got = Cp437FromHostText(c.text, &refused);
    EXPECT_EQ(got.has_value(), c.cp437.has_value()) << c.text;
    if (got && c.cp437) {
      EXPECT_EQ(*got, *c.cp437) << c.text;
    }
    EXPECT_EQ(refused, c.refused) << c.text;
  }
}

}  // namespace
}  // namespace common
