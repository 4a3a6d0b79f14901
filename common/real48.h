// The 6-byte floating-point form of the host BBS's user records.
#pragma once

#include <array>
#include <cstdint>

namespace common {

struct Real48 {
  std::array<std::uint8_t, 6> bytes{};
};

// Exact: the 39-bit fraction fits a double's mantissa.
double Real48ToDouble(const Real48& r);
// Exact for every value the format can hold; others are rounded to 39 bits.
// Values too small become 0; values too large saturate at the largest exponent.
Real48 DoubleToReal48(double v);

// Nearest integer, halves away from zero, reduced to 32 bits.
std::int32_t RoundToLongint(double v);

}  // namespace common
