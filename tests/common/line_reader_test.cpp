#include "common/line_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace common {
namespace {

std::vector<std::string> AllLines(std::string_view text, std::size_t cap) {
  StringLineReader reader(text);
  std::vector<std::string> lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine(cap));
  return lines;
}

struct LineCase {
  const char* name;
  std::string text;
  std::size_t cap;
  std::vector<std::string> lines;
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class LineReaderCases : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineReaderCases, SplitsAsTheBbsFilesExpect) {
  EXPECT_EQ(AllLines(GetParam().text, GetParam().cap), GetParam().lines);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, LineReaderCases,
    ::testing::Values(
        LineCase{"crlf", "one\r\ntwo\r\n", 79, {"one", "two"}},
        LineCase{"cr_only", "one\rtwo\r", 79, {"one", "two"}},
        LineCase{"lf_only", "one\ntwo\n", 79, {"one", "two"}},
        LineCase{"mixed", "a\r\nb\nc\rd", 79, {"a", "b", "c", "d"}},
        LineCase{"lf_cr_is_two_ends", "a\n\rb", 79, {"a", "", "b"}},
        LineCase{"empty_lines_count", "\r\n\r\nx\r\n", 79, {"", "", "x"}},
        LineCase{"last_line_without_end", "abc", 79, {"abc"}},
        LineCase{"empty_text", "", 79, {}},
        LineCase{"eof_byte_mid_line", "ab\x1A" "cd\r\nef", 79, {"ab"}},
        LineCase{"eof_byte_at_line_start", "ab\r\n\x1A\r\nmore", 79, {"ab"}},
        LineCase{"long_line_cut", "abcdefgh\r\nij", 3, {"abc", "ij"}},
        LineCase{"high_bytes_kept", "\xB3\xCD\r\n", 79, {"\xB3\xCD"}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });
// clang-format on

TEST(LineReader, TokensSkipBlanksAndLineEndsAndStopAtEof) {
  StringLineReader reader("  \r\n\t 38400 baud\r\n-$10\x1A 99");
  EXPECT_EQ(reader.ReadToken(), "38400");
  reader.SkipLine();
  EXPECT_EQ(reader.ReadToken(), "-$10");
  EXPECT_EQ(reader.ReadToken(), std::nullopt);
}

TEST(LineReader, ReadingPastTheEndGivesEmptyLines) {
  StringLineReader reader("only\r\n");
  EXPECT_EQ(reader.ReadLine(10), "only");
  EXPECT_EQ(reader.ReadLine(10), "");
  EXPECT_TRUE(reader.AtEnd());
}

}  // namespace
}  // namespace common
