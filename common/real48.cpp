#include "common/real48.h"

#include <cmath>

namespace common {

double Real48ToDouble(const Real48& r) {
  const auto& b = r.bytes;
  if (b[0] == 0) return 0.0;
  std::uint64_t bits = 0;
  for (int i = 5; i >= 1; --i) bits = (bits << 8) | b[i];
  const bool negative = (bits >> 39) & 1;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 39) - 1);
  const double mantissa = 1.0 + std::ldexp(static_cast<double>(fraction), -39);
  const double v = std::ldexp(mantissa, static_cast<int>(b[0]) - 129);
  return negative ? -v : v;
}

Real48 DoubleToReal48(double v) {
  Real48 r;
  if (v == 0.0 || !std::isfinite(v)) return r;
  const bool negative = v < 0;
  int exp = 0;
  double m = std::frexp(std::fabs(v), &exp);  // m in [0.5, 1)
  // value = m * 2^exp = (2m) * 2^(exp-1); biased exponent is exp-1+129.
  auto fraction = static_cast<std::uint64_t>(std::llround(std::ldexp(2 * m - 1.0, 39)));
  if (fraction >> 39) {  // rounding carried into the hidden bit
    fraction = 0;
    ++exp;
  }
  int biased = exp - 1 + 129;
  if (biased <= 0) return r;
  if (biased > 255) {
    biased = 255;
    fraction = (std::uint64_t{1} << 39) - 1;
  }
  std::uint64_t bits = fraction | (negative ? (std::uint64_t{1} << 39) : 0);
  r.bytes[0] = static_cast<std::uint8_t>(biased);
  for (int i = 1; i <= 5; ++i) {
    r.bytes[i] = static_cast<std::uint8_t>(bits);
    bits >>= 8;
  }
  return r;
}

std::int32_t RoundToLongint(double v) {
  const double rounded = std::round(v);
  // Beyond 64 bits there is nothing meaningful to keep; pin it.
  if (!(rounded > -9.2e18)) return static_cast<std::int32_t>(0);
  if (!(rounded < 9.2e18)) return static_cast<std::int32_t>(0);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(rounded)));
}

}  // namespace common
