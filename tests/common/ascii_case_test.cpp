#include "common/ascii_case.h"

#include <gtest/gtest.h>

namespace {

// Only a..z change: CP437 letters (0x81 is u with diaeresis) and every other
// byte stay as they are, whatever the host's locale would say.
TEST(AsciiCase, OnlyAsciiLettersAreRaised) {
  EXPECT_EQ(common::AsciiUpper(std::string_view("c:\\bbs\\files az{`@[")), "C:\\BBS\\FILES AZ{`@[");
  EXPECT_EQ(common::AsciiUpper(std::string_view("\x81"
                                                "ber\xA4")),
            "\x81"
            "BER\xA4");
  static_assert(common::AsciiUpper('o') == 'O' && common::AsciiUpper('O') == 'O' && common::AsciiUpper('1') == '1');
}

}  // namespace
