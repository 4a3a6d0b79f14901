// The 6-byte Real: every stored value converts to a finite number and back
// to the same six bytes (0 when its exponent byte is 0); every double becomes
// the nearest Real within the format's precision, 0 below its range and the
// largest Real above it; rounding to a longint never overflows.
#include <cmath>
#include <cstring>

#include "common/real48.h"
#include "fuzz/support/fuzz_check.h"

namespace {

const double kLargest = std::ldexp(2.0 - std::ldexp(1.0, -39), 126);
const double kSmallest = std::ldexp(1.0, -128);

void CheckStored(const common::Real48& r) {
  const double v = common::Real48ToDouble(r);
  fuzz::Check(std::isfinite(v), "a stored Real is finite");
  if (r.bytes[0] == 0) {
    fuzz::Check(v == 0.0, "exponent 0 is the value 0");
    return;
  }
  fuzz::Check(common::DoubleToReal48(v).bytes == r.bytes, "a stored Real converts back to its own bytes");
  fuzz::Check(std::fabs(v) >= kSmallest && std::fabs(v) <= kLargest, "within the format's range");
  (void)common::RoundToLongint(v * 1024.0);
}

void CheckDouble(double x) {
  const common::Real48 r = common::DoubleToReal48(x);
  const double y = common::Real48ToDouble(r);
  if (!std::isfinite(x) || x == 0.0) {
    fuzz::Check(y == 0.0, "not a finite number, or 0: 0");
  } else if (std::fabs(x) > kLargest) {
    fuzz::Check(std::fabs(y) == kLargest && std::signbit(y) == std::signbit(x), "too large: the largest Real");
  } else if (std::fabs(x) < kSmallest) {
    fuzz::Check(y == 0.0 || std::fabs(y) == kSmallest, "too small: 0, or the smallest Real it rounds to");
  } else {
    fuzz::Check(std::fabs(y - x) <= std::fabs(x) * std::ldexp(1.0, -39), "the nearest Real");
    fuzz::Check(std::signbit(y) == std::signbit(x), "the sign is kept");
  }
  const std::int32_t rounded = common::RoundToLongint(x);
  if (std::fabs(x) < 2147483647.0)
    fuzz::Check(rounded == static_cast<std::int32_t>(std::round(x)), "halves away from zero");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (std::size_t at = 0; at + 6 <= size; at += 6) {
    common::Real48 r;
    std::memcpy(r.bytes.data(), data + at, 6);
    CheckStored(r);
  }
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    double x;
    std::memcpy(&x, data + at, 8);
    CheckDouble(x);
  }
  return 0;
}
