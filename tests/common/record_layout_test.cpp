#include "common/record_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Sample {
  common::ShortString<4> name;
  std::uint16_t count = 0;
  std::int16_t delta = 0;
  std::int32_t total = 0;
  std::array<std::uint8_t, 2> spare{};
};

}  // namespace

BBS_RECORD_LAYOUT(Sample, 16, common::At(0, &Sample::name), common::At(5, &Sample::count),
                  common::At(7, &Sample::delta), common::At(9, &Sample::total), common::At(14, &Sample::spare));

namespace {

struct Overlapping {
  std::uint16_t a = 0, b = 0;
};
static_assert(
    !common::MakeLayout<Overlapping>(4, common::At(0, &Overlapping::a), common::At(1, &Overlapping::b)).Valid());
static_assert(
    !common::MakeLayout<Overlapping>(3, common::At(0, &Overlapping::a), common::At(2, &Overlapping::b)).Valid());

TEST(RecordLayout, DecodesLittleEndianFieldsAtTheirOffsets) {
  const std::vector<std::uint8_t> bytes = {3,    'a',  'b',  'c',  'z',  0x34, 0x12, 0xFE,
                                           0xFF, 0x01, 0x00, 0x00, 0x80, 0x77, 0xAA, 0xBB};
  const auto s = common::Decode<Sample>(bytes);
  EXPECT_EQ(s.name.view(), "abc");
  EXPECT_EQ(s.count, 0x1234);
  EXPECT_EQ(s.delta, -2);
  EXPECT_EQ(s.total, static_cast<std::int32_t>(0x80000001u));
  EXPECT_EQ(s.spare[0], 0xAA);
  EXPECT_EQ(common::RecordSize<Sample>(), 16u);
}

TEST(RecordLayout, EncodeWritesOnlyTheNamedFields) {
  std::vector<std::uint8_t> bytes(16, 0x5A);
  auto s = common::Decode<Sample>(bytes);
  s.count = 7;
  common::Encode(s, bytes);
  EXPECT_EQ(bytes[5], 7);
  EXPECT_EQ(bytes[6], 0);
  EXPECT_EQ(bytes[13], 0x5A);  // byte 13 belongs to no field and is kept
  const std::vector<std::uint8_t> again = [&] {
    std::vector<std::uint8_t> b(16, 0x5A);
    common::Encode(common::Decode<Sample>(bytes), b);
    return b;
  }();
  EXPECT_EQ(again, bytes);
}

}  // namespace
