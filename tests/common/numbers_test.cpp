#include "common/numbers.h"

#include <gtest/gtest.h>

namespace common {
namespace {

struct ParseCase {
  const char* text;
  std::optional<std::int32_t> value;
  friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class ParseInt32Cases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseInt32Cases, FollowsTheConversionRule) {
  EXPECT_EQ(ParseInt32(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseInt32Cases,
    ::testing::Values(ParseCase{"14", 14}, ParseCase{" 14", 14}, ParseCase{"14 ", std::nullopt},
                      ParseCase{"", std::nullopt}, ParseCase{"   ", std::nullopt}, ParseCase{"abc", std::nullopt},
                      ParseCase{"$1F", 31}, ParseCase{"$1f", 31}, ParseCase{"-1", -1}, ParseCase{"+7", 7},
                      ParseCase{"-$10", -16}, ParseCase{"$FFFFFFFF", -1}, ParseCase{"$100000000", std::nullopt},
                      ParseCase{"$", std::nullopt}, ParseCase{"-", std::nullopt}, ParseCase{"2147483647", 2147483647},
                      ParseCase{"2147483648", std::nullopt}, ParseCase{"-2147483648", INT32_MIN},
                      ParseCase{"-2147483649", std::nullopt}, ParseCase{"99999999999999999999", std::nullopt},
                      ParseCase{"1 2", std::nullopt}, ParseCase{"\t5", std::nullopt}, ParseCase{"0x10", std::nullopt}));

TEST(Numbers, FixedWidthForms) {
  EXPECT_EQ(PadLeft(128, 8), "     128");
  EXPECT_EQ(PadLeft(8388480, 8), " 8388480");
  EXPECT_EQ(PadLeft(123456, 3), "123456");
  EXPECT_EQ(ZeroPad(7, 3), "007");
  EXPECT_EQ(ZeroPad(255, 3), "255");
  EXPECT_EQ(PadRight("0", 4), "0   ");
  EXPECT_EQ(PadRight("12345", 4), "12345");
}

}  // namespace
}  // namespace common
