#include "tui/button.h"

#include "tui/commands.h"
#include "tui/draw_buffer.h"
#include "tui/group.h"
#include "tui/keys.h"

namespace tui {
namespace {
constexpr std::uint8_t kShadowLower = 0xDC;  // lower half block
constexpr std::uint8_t kShadowUpper = 0xDF;  // upper half block
constexpr std::uint8_t kShadowFull = 0xDB;
constexpr std::uint8_t kMarkLeft = 0x10, kMarkRight = 0x11;
}  // namespace

Button::Button(const Rect& bounds, std::string title, std::uint16_t command, std::uint8_t flags)
    : View(bounds), title_(std::move(title)), command_(command), flags_(flags) {
  options |= kOfSelectable | kOfPreProcess | kOfPostProcess;
}

void Button::Draw() {
  const DialogColors& c = DialogScheme();
  const bool focused = IsFocused();
  const std::uint8_t face = focused ? c.button_selected : ((flags_ & kBfDefault) ? c.button_default : c.button_normal);
  const int w = Size().x, h = Size().y;
  const int face_width = w - 1;
  for (int y = 0; y + 1 < h; ++y) {
    DrawBuffer b(w, {' ', face});
    if (y == (h - 2) / 2) {
      const int tw = MarkedTextWidth(title_);
      const int x = (flags_ & kBfLeftJust) ? 1 : (face_width - tw) / 2;
      b.MoveCStr(x, title_, face, c.button_shortcut);
      if (focused && ScreenColorsInUse() != ScreenColors::kColor) {
        b.MoveChar(0, kMarkLeft, face, 1);
        b.MoveChar(face_width - 1, kMarkRight, face, 1);
      }
    }
    b.MoveChar(w - 1, y == 0 ? kShadowLower : kShadowFull, c.button_shadow, 1);
    WriteRow(y, b);
  }
  DrawBuffer bottom(w, {kShadowUpper, c.button_shadow});
  bottom.MoveChar(0, ' ', c.button_shadow, 1);
  WriteRow(h - 1, bottom);
}

void Button::Press() {
  if (flags_ & kBfBroadcast) PutEvent(Event::Broadcast(command_, this));
  else PutEvent(Event::Command(command_));
}

void Button::HandleEvent(Event& event) {
  if (event.kind == kEvMouseDown && ContainsMouse(event)) {
    Select();
    armed_ = true;
    ClearEvent(event);
    return;
  }
  if (event.kind == kEvMouseUp) {
    if (armed_ && ContainsMouse(event)) Press();
    armed_ = false;
    ClearEvent(event);
    return;
  }
  if (event.kind == kEvKeyDown) {
    const char hot = HotLetter(title_);
    const std::uint16_t code = event.key.code;
    const bool focused = IsSelected() && Owner() && Owner()->CurrentPhase() == Group::Phase::kFocused;
    const bool alt = hot != 0 && AltLetter(code) == hot;
    const bool letter = hot != 0 && event.key.char_code != 0 && code == event.key.char_code &&
                        (event.key.char_code & 0xDF) == static_cast<std::uint8_t>(hot) &&
                        (focused || (Owner() && Owner()->CurrentPhase() == Group::Phase::kPostProcess));
    const bool own_key = focused && (code == kKbEnter || event.key.char_code == ' ');
    if (alt || letter || own_key) {
      Select();
      Press();
      ClearEvent(event);
    }
  } else if (event.kind == kEvBroadcast && event.command == kCmDefault && (flags_ & kBfDefault)) {
    Press();
    ClearEvent(event);
  }
}

}  // namespace tui
