#include "common/escaped_text.h"

#include <gtest/gtest.h>

namespace {

struct EscapeCase {
  std::string text, shown;
};

class EscapeControlBytes : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeControlBytes, ShowsControlBytesInCaretFormAndKeepsTheRest) {
  EXPECT_EQ(common::EscapeControlBytes(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Bytes, EscapeControlBytes,
                         ::testing::Values(EscapeCase{"C:\\BBS\\FILES.DIR", "C:\\BBS\\FILES.DIR"}, EscapeCase{"", ""},
                                           EscapeCase{std::string("\0", 1), "^@"}, EscapeCase{"\x01", "^A"},
                                           EscapeCase{"\x1b[2J", "^[[2J"}, EscapeCase{"\x1f", "^_"},
                                           EscapeCase{" ~", " ~"}, EscapeCase{"\x7f", "^?"},
                                           EscapeCase{"\x80\x9b\xff", "\x80\x9b\xff"},  // CP437 letters and signs
                                           EscapeCase{"a\r\nb\t", "a^M^Jb^I"}, EscapeCase{"^A", "^A"}));

}  // namespace
