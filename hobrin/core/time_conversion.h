// Seconds since 1970-01-01 00:00 UTC. The moment of a run is the host
// clock's count as it is, never worked back from the local date and time
// (which repeats an hour when the clocks go back); the local date and time
// are the clock's own reading in the zone TZ names (platform/clock.h).
#pragma once

#include <cstdint>

namespace hobrin {

// A moment of the host clock as the stored 32-bit count.
std::int32_t StoredSeconds(std::int64_t seconds_since_1970);
// The host clock's count now, in 32 bits.
std::int32_t CurrentSecondsSince1970();

}  // namespace hobrin
