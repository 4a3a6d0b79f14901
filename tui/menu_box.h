// The drop-down box of a sub-menu, shown below its menu-bar entry while the
// menu runs.
#pragma once

#include "tui/menu_items.h"
#include "tui/view.h"

namespace tui {

class MenuBox : public View {
 public:
  // Placed with its top-left corner at `at`, sized to its items.
  MenuBox(Point at, const Menu& items);

  static Point SizeFor(const Menu& items);

  const Menu& Items() const { return items_; }
  int selected = -1;

  // The item on a row of the box (local), or -1 (frame, separator).
  int ItemAtRow(int local_y) const;
  // The next item from `from` in steps of `step`, separators skipped.
  int Step(int from, int step) const;

  void Draw() override;

 private:
  const Menu& items_;
};

}  // namespace tui
