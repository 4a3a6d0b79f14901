#include "hobrin/core/time_conversion.h"

#include "hobrin/core/time_zone.h"
#include "platform/clock.h"

namespace hobrin {

std::int32_t StoredSeconds(std::int64_t seconds_since_1970) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds_since_1970)));
}

std::int32_t CurrentSecondsSince1970() {
  HintUnreadableZone();
  return StoredSeconds(platform::GetDateTime().seconds_since_1970);
}

}  // namespace hobrin
