#include "common/short_string.h"

#include <gtest/gtest.h>

namespace common {
namespace {

TEST(ShortString, AssignKeepsFirstCharactersAndLeavesTheTail) {
  ShortString<5> s;
  s = "ABCDEFGH";
  EXPECT_EQ(s.view(), "ABCDE");
  s = "xy";
  EXPECT_EQ(s.view(), "xy");
  // The bytes past the new length are carried as they were.
  EXPECT_EQ(s.stored()[0], 2);
  EXPECT_EQ(s.stored()[3], 'C');
  EXPECT_EQ(s.stored()[5], 'E');
}

TEST(ShortString, LengthByteAboveCapacityReadsAsCapacity) {
  ShortString<3> s;
  s.stored() = {200, 'a', 'b', 'c'};
  EXPECT_EQ(s.size(), 3u);
  EXPECT_EQ(s.view(), "abc");
}

}  // namespace
}  // namespace common
