#include "tui/dialog.h"

#include "tui/commands.h"
#include "tui/keys.h"

namespace tui {

Dialog::Dialog(const Rect& bounds, std::string dialog_title) : Window(bounds, std::move(dialog_title)) {
  options = kDialogDefaultOptions;
  color_set = DialogColorSet::kGray;
}

void Dialog::HandleEvent(Event& event) {
  Window::HandleEvent(event);
  if (event.kind == kEvKeyDown) {
    if (event.key.code == kKbEsc) {
      ClearEvent(event);
      PutEvent(Event::Command(kCmCancel));
    } else if (event.key.code == kKbEnter) {
      ClearEvent(event);
      PutEvent(Event::Broadcast(kCmDefault));
    }
  } else if (event.kind == kEvCommand && (event.command == kCmOk || event.command == kCmCancel) && modal) {
    EndModal(event.command);
    ClearEvent(event);
  }
}

}  // namespace tui
