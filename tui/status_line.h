// The bottom line: items that show a text and bind a key to a command, in
// definitions that each apply to a range of help contexts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tui/view.h"

namespace tui {

struct StatusItem {
  std::string text;  // "~"-marked; empty: not shown, only binds the key
  std::uint16_t key_code = 0;
  std::uint16_t command = 0;
};

struct StatusDef {
  std::uint16_t min_context = 0;
  std::uint16_t max_context = 0xFFFF;
  std::vector<StatusItem> items;
};

// Alt-X quit, F10 menu, Alt-F3 close, F5 zoom, Ctrl-F5 resize, F6 next,
// Shift-F6 previous: items without text.
std::vector<StatusItem> StandardStatusKeys();

class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusDef> defs);

  const std::vector<StatusDef>& Defs() const { return defs_; }
  // A new text for an item (a program's informational item telling what its
  // last command did); shown at the next drawing.
  void SetItemText(std::size_t def_index, std::size_t item_index, std::string text);
  // The definition that covers help context 0: no view here has a help
  // context of its own.
  const StatusDef* ActiveDef() const;

  void Draw() override;
  // A key bound by an item becomes that item's command event; a click on a
  // shown item issues its command.
  void HandleEvent(Event& event) override;

 private:
  const StatusItem* ItemAt(int x) const;

  std::vector<StatusDef> defs_;
};

}  // namespace tui
