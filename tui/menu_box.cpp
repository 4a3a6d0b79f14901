#include "tui/menu_box.h"

#include <algorithm>

#include "tui/draw_buffer.h"

namespace tui {
namespace {
// CP437 single-line box pieces.
constexpr std::uint8_t kTopLeft = 0xDA, kTopRight = 0xBF, kBottomLeft = 0xC0, kBottomRight = 0xD9;
constexpr std::uint8_t kHorizontal = 0xC4, kVertical = 0xB3, kTeeLeft = 0xC3, kTeeRight = 0xB4;

int ItemWidth(const MenuItem& item) {
  int w = MarkedTextWidth(item.name);
  if (!item.shortcut_text.empty()) w += 2 + static_cast<int>(item.shortcut_text.size());
  return w;
}
}  // namespace

Point MenuBox::SizeFor(const Menu& items) {
  int w = 0;
  for (const auto& item : items) w = std::max(w, ItemWidth(item));
  // Frame and one space each side of the text.
  return {w + 4, static_cast<int>(items.size()) + 2};
}

MenuBox::MenuBox(Point at, const Menu& items) : View({at, at + SizeFor(items)}), items_(items) {
  shadow = true;
  selected = Step(-1, 1);
}

int MenuBox::ItemAtRow(int local_y) const {
  const int i = local_y - 1;
  if (i < 0 || i >= static_cast<int>(items_.size()) || items_[static_cast<std::size_t>(i)].IsSeparator()) return -1;
  return i;
}

int MenuBox::Step(int from, int step) const {
  const int n = static_cast<int>(items_.size());
  for (int k = 1; k <= n; ++k) {
    const int i = ((from + k * step) % n + n) % n;
    if (!items_[static_cast<std::size_t>(i)].IsSeparator()) return i;
  }
  return -1;
}

void MenuBox::Draw() {
  const AppColors& c = AppScheme();
  const int w = Size().x;
  DrawBuffer top(w, {kHorizontal, c.menu_normal});
  top.PutChar(0, kTopLeft);
  top.PutChar(w - 1, kTopRight);
  WriteRow(0, top);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const MenuItem& item = items_[i];
    DrawBuffer row(w, {' ', c.menu_normal});
    if (item.IsSeparator()) {
      row.MoveChar(0, kHorizontal, c.menu_normal, w);
      row.PutChar(0, kTeeLeft);
      row.PutChar(w - 1, kTeeRight);
    } else {
      const bool sel = static_cast<int>(i) == selected;
      const std::uint8_t normal = sel ? c.menu_selected : c.menu_normal;
      const std::uint8_t hot = sel ? c.menu_selected_shortcut : c.menu_shortcut;
      row.MoveChar(1, ' ', normal, w - 2);
      row.MoveCStr(2, item.name, normal, hot);
      if (!item.shortcut_text.empty())
        row.MoveStr(w - 2 - static_cast<int>(item.shortcut_text.size()), item.shortcut_text, normal);
      row.PutChar(0, kVertical);
      row.PutChar(w - 1, kVertical);
    }
    WriteRow(static_cast<int>(i) + 1, row);
  }
  DrawBuffer bottom(w, {kHorizontal, c.menu_normal});
  bottom.PutChar(0, kBottomLeft);
  bottom.PutChar(w - 1, kBottomRight);
  WriteRow(Size().y - 1, bottom);
}

}  // namespace tui
