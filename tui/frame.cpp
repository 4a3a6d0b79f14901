#include "tui/frame.h"

#include "tui/commands.h"
#include "tui/window.h"

namespace tui {
namespace {
struct Lines {
  std::uint8_t top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
constexpr Lines kDouble{0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};
constexpr Lines kSingle{0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr std::uint8_t kCloseMark = 0xFE;  // small square

const Window* WindowOf(const View& frame) { return dynamic_cast<const Window*>(frame.Owner()); }

bool Active(const View& frame) {
  const Window* w = WindowOf(frame);
  return w && (w->modal || w->IsFocused());
}
}  // namespace

Frame::Frame(const Rect& bounds) : View(bounds) {}

void Frame::Draw() {
  const DialogColors& c = DialogScheme();
  const bool active = Active(*this);
  const Lines& l = active ? kDouble : kSingle;
  const std::uint8_t attr = active ? c.frame_active : c.frame_passive;
  const int w = Size().x, h = Size().y;
  DrawBuffer top(w, {l.horizontal, attr});
  top.PutChar(0, l.top_left);
  top.PutChar(w - 1, l.top_right);
  const Window* window = WindowOf(*this);
  if (window && !window->title.empty()) {
    const int tw = static_cast<int>(window->title.size()) + 2;
    const int x = (w - tw) / 2;
    top.MoveStr(x, " " + window->title + " ", attr);
  }
  if (active && window && (window->flags & kWfClose)) {
    top.MoveStr(kCloseIconX, "[ ]", attr);
    top.MoveChar(kCloseIconX + 1, kCloseMark, c.frame_icon, 1);
  }
  WriteRow(0, top);
  DrawBuffer middle(w, {' ', c.static_text});
  middle.MoveChar(0, l.vertical, attr, 1);
  middle.MoveChar(w - 1, l.vertical, attr, 1);
  WriteLine(0, 1, h - 2, middle);
  DrawBuffer bottom(w, {l.horizontal, attr});
  bottom.PutChar(0, l.bottom_left);
  bottom.PutChar(w - 1, l.bottom_right);
  WriteRow(h - 1, bottom);
}

void Frame::HandleEvent(Event& event) {
  if (event.kind != kEvMouseDown) return;
  const Point p = MakeLocal(event.mouse.where);
  const Window* window = WindowOf(*this);
  if (window && (window->flags & kWfClose) && Active(*this) && p.y == 0 && p.x >= kCloseIconX &&
      p.x < kCloseIconX + kCloseIconWidth) {
    PutEvent(Event::Command(kCmClose, window));
  }
  ClearEvent(event);
}

}  // namespace tui
