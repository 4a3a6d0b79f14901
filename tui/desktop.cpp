#include "tui/desktop.h"

namespace tui {

Desktop::Desktop(const Rect& bounds) : Group(bounds) {}

void Desktop::Draw() {
  DrawBuffer b(Size().x, {kPattern, AppScheme().desktop});
  WriteLine(0, 0, Size().y, b);
  Group::Draw();
}

}  // namespace tui
