// Control bytes in texts from files, found wherever they stand (the texts
// are looked at eight bytes at a time, then byte by byte at the end), and
// apart from a NUL when asked so.
#include <gtest/gtest.h>

#include <string>

#include "platform/name_findings.h"

namespace {

struct TextCase {
  const char* what;
  std::string text;
  bool control;             // HoldsControlBytes
  bool control_beside_nul;  // HoldsControlBytesBesideNul
};

class ControlBytes : public ::testing::TestWithParam<TextCase> {};

TEST_P(ControlBytes, AreFoundWhereverTheyStand) {
  const TextCase& c = GetParam();
  EXPECT_EQ(platform::HoldsControlBytes(c.text), c.control);
  EXPECT_EQ(platform::HoldsControlBytesBesideNul(c.text), c.control_beside_nul);
}

// 78 characters, as long as a description can be.
const std::string kLong = "Description of a file, long enough to fill the field to its very last byte: 78";

std::string With(const std::string& text, std::size_t at, char c) {
  return text.substr(0, at) + c + text.substr(at + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ControlBytes,
    ::testing::Values(TextCase{"empty", "", false, false}, TextCase{"clean_long", kLong, false, false},
                      TextCase{"space_and_tilde", std::string(20, ' ') + "~", false, false},
                      TextCase{"cp437_letters_and_boxes", "\x80\x81\xB3\xC4\xDA\xFF\xFE\xA0\x9B\xE1", false, false},
                      TextCase{"escape_first", With(kLong, 0, '\x1b'), true, true},
                      TextCase{"escape_in_the_seventh_word", With(kLong, 53, '\x1b'), true, true},
                      TextCase{"bell_in_the_tail", With(kLong, 77, '\x07'), true, true},
                      TextCase{"delete", With(kLong, 12, '\x7f'), true, true},
                      TextCase{"unit_separator", With(kLong, 40, '\x1f'), true, true},
                      TextCase{"tab", "a\tb", true, true}, TextCase{"nul_alone", With(kLong, 30, '\0'), true, false},
                      TextCase{"nul_then_escape_in_the_same_word", std::string("ab\0\x1b[2Jcd", 9), true, true},
                      TextCase{"escape_then_nul_words_apart", std::string("esc:\x1b[2J nul:\0 x", 16), true, true},
                      TextCase{"nul_then_escape_words_apart", With(With(kLong, 3, '\0'), 70, '\x1b'), true, true},
                      TextCase{"nuls_only", std::string(12, '\0'), true, false}),
    [](const auto& p) { return std::string(p.param.what); });

}  // namespace
