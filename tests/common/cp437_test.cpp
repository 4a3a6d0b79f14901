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

}  // namespace
}  // namespace common
