// The border of a window: double lines while the window is active, single
// lines otherwise, the title in the top line and the close icon "[■]".
#pragma once

#include "tui/view.h"

namespace tui {

class Frame : public View {
 public:
  // Columns of the close icon in the top line.
  static constexpr int kCloseIconX = 2;
  static constexpr int kCloseIconWidth = 3;

  explicit Frame(const Rect& bounds);
  void Draw() override;
  // A click on the close icon issues the close command for the window.
  void HandleEvent(Event& event) override;
};

}  // namespace tui
