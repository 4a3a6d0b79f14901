// A window for controls, run modally: Esc, the close icon and the cancel
// command end it; Enter goes to the default button.
#pragma once

#include "tui/window.h"

namespace tui {

// What every dialog starts with: selectable, brought to the top when
// selected, drawn through a buffer, and the version-2 dialog behaviour.
inline constexpr std::uint16_t kDialogDefaultOptions = kOfSelectable | kOfTopSelect | kOfBuffered | kOfVersion20;

class Dialog : public Window {
 public:
  Dialog(const Rect& bounds, std::string title);
  void HandleEvent(Event& event) override;
};

}  // namespace tui
