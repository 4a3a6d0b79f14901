#include "tui/label.h"

#include "tui/group.h"
#include "tui/keys.h"

namespace tui {

Label::Label(const Rect& bounds, std::string_view cp437_text, View* link)
    : StaticText(bounds, cp437_text), link_(link) {
  options |= kOfPreProcess | kOfPostProcess;
}

void Label::Draw() {
  const DialogColors& c = DialogScheme();
  const bool lit = link_ && link_->IsFocused();
  const std::uint8_t normal = lit ? c.label_selected : c.label_normal;
  DrawBuffer b(Size().x, {' ', normal});
  b.MoveCStr(1, text_, normal, c.label_shortcut);
  WriteRow(0, b);
}

void Label::FocusLink(Event& event) {
  if (link_ && link_->IsSelectable()) link_->Select();
  ClearEvent(event);
}

void Label::HandleEvent(Event& event) {
  if (event.kind == kEvMouseDown) {
    FocusLink(event);
  } else if (event.kind == kEvKeyDown) {
    const char hot = HotLetter(text_);
    if (hot == 0) return;
    const char alt = AltLetter(event.key.code);
    const bool plain = Owner() && Owner()->CurrentPhase() == Group::Phase::kPostProcess && event.key.char_code != 0 &&
                       (event.key.char_code & 0xDF) == static_cast<std::uint8_t>(hot);
    if (alt == hot || plain) FocusLink(event);
  }
}

}  // namespace tui
