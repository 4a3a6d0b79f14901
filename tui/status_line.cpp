#include "tui/status_line.h"

#include "tui/commands.h"
#include "tui/draw_buffer.h"
#include "tui/keys.h"

namespace tui {

std::vector<StatusItem> StandardStatusKeys() {
  return {{"", kKbAltX, kCmQuit},     {"", kKbF10, kCmMenu}, {"", kKbAltF3, kCmClose}, {"", kKbF5, kCmZoom},
          {"", kKbCtrlF5, kCmResize}, {"", kKbF6, kCmNext},  {"", kKbShiftF6, kCmPrev}};
}

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs) : View(bounds), defs_(std::move(defs)) {
  options |= kOfPreProcess;
}

void StatusLine::SetItemText(std::size_t def_index, std::size_t item_index, std::string text) {
  if (def_index < defs_.size() && item_index < defs_[def_index].items.size())
    defs_[def_index].items[item_index].text = std::move(text);
}

const StatusDef* StatusLine::ActiveDef() const {
  for (const auto& def : defs_)
    if (def.min_context == 0) return &def;
  return nullptr;
}

void StatusLine::Draw() {
  const AppColors& c = AppScheme();
  DrawBuffer b(Size().x, {' ', c.status_normal});
  if (const StatusDef* def = ActiveDef()) {
    int x = 0;
    for (const auto& item : def->items) {
      if (item.text.empty()) continue;
      const int w = MarkedTextWidth(item.text);
      if (x + w + 2 > Size().x) break;
      b.MoveCStr(x + 1, item.text, c.status_normal, c.status_shortcut);
      x += w + 2;
    }
  }
  WriteRow(0, b);
}

const StatusItem* StatusLine::ItemAt(int x) const {
  const StatusDef* def = ActiveDef();
  if (!def) return nullptr;
  int at = 0;
  for (const auto& item : def->items) {
    if (item.text.empty()) continue;
    const int w = MarkedTextWidth(item.text) + 2;
    if (x >= at && x < at + w) return &item;
    at += w;
  }
  return nullptr;
}

void StatusLine::HandleEvent(Event& event) {
  const StatusDef* def = ActiveDef();
  if (!def) return;
  if (event.kind == kEvKeyDown) {
    for (const auto& item : def->items) {
      if (item.key_code != 0 && item.key_code == event.key.code && item.command != 0) {
        event = Event::Command(item.command);
        return;
      }
    }
  } else if (event.kind == kEvMouseDown && ContainsMouse(event)) {
    const StatusItem* item = ItemAt(MakeLocal(event.mouse.where).x);
    if (item && item->command != 0) PutEvent(Event::Command(item->command));
    ClearEvent(event);
  }
}

}  // namespace tui
