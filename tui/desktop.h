// The area between the menu bar and the status line, where windows sit.
#pragma once

#include "tui/group.h"

namespace tui {

class Desktop : public Group {
 public:
  // The background pattern, CP437 light shade.
  static constexpr std::uint8_t kPattern = 0xB0;

  explicit Desktop(const Rect& bounds);
  void Draw() override;
};

}  // namespace tui
