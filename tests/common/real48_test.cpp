#include "common/real48.h"

#include <gtest/gtest.h>

namespace common {
namespace {

struct RealCase {
  std::array<std::uint8_t, 6> bytes;
  double value;
  friend void PrintTo(const RealCase& c, std::ostream* os) { *os << c.value; }
};

class Real48Cases : public ::testing::TestWithParam<RealCase> {};

TEST_P(Real48Cases, ConvertsExactlyBothWays) {
  const auto& c = GetParam();
  EXPECT_EQ(Real48ToDouble(Real48{c.bytes}), c.value);
  EXPECT_EQ(DoubleToReal48(c.value).bytes, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Values, Real48Cases,
                         ::testing::Values(RealCase{{0, 0, 0, 0, 0, 0}, 0.0}, RealCase{{129, 0, 0, 0, 0, 0}, 1.0},
                                           RealCase{{129, 0, 0, 0, 0, 0x80}, -1.0},
                                           RealCase{{129, 0, 0, 0, 0, 0x40}, 1.5},
                                           RealCase{{136, 0, 0, 0, 0, 0x70}, 240.0},
                                           RealCase{{126, 0, 0, 0, 0, 0}, 0.125},
                                           // 1 + 2^-39: the lowest fraction bit
                                           RealCase{{129, 1, 0, 0, 0, 0}, 1.0 + 1.0 / 549755813888.0}));

TEST(Real48, ZeroExponentMeansZeroWhateverTheFraction) {
  EXPECT_EQ(Real48ToDouble(Real48{{0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}}), 0.0);
}

TEST(Real48, RoundToLongintRoundsHalvesAwayFromZero) {
  EXPECT_EQ(RoundToLongint(1535.5), 1536);
  EXPECT_EQ(RoundToLongint(-1535.5), -1536);
  EXPECT_EQ(RoundToLongint(1535.49), 1535);
  EXPECT_EQ(RoundToLongint(2147483648.0), static_cast<std::int32_t>(0x80000000u));
}

}  // namespace
}  // namespace common
