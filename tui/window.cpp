#include "tui/window.h"

#include "tui/commands.h"
#include "tui/keys.h"

namespace tui {

Window::Window(const Rect& bounds, std::string window_title) : Group(bounds), title(std::move(window_title)) {
  options |= kOfSelectable | kOfTopSelect | kOfBuffered;
  shadow = true;
  frame_ = Make<Frame>(Extent());
}

void Window::HandleEvent(Event& event) {
  Group::HandleEvent(event);
  if (event.kind == kEvKeyDown && (event.key.code == kKbTab || event.key.code == kKbShiftTab)) {
    SelectNext(event.key.code == kKbShiftTab);
    ClearEvent(event);
  } else if (event.kind == kEvCommand && event.command == kCmClose && (flags & kWfClose) &&
             (event.info == nullptr || event.info == this)) {
    ClearEvent(event);
    if (modal) PutEvent(Event::Command(kCmCancel));
    else visible = false;
  }
}

}  // namespace tui
