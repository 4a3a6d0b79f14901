#include "tui/menu_items.h"

#include "common/ascii_case.h"
#include "tui/draw_buffer.h"

namespace tui {

MenuItem MenuItem::Item(std::string name, std::uint16_t command, std::uint16_t key_code, std::string shortcut_text) {
  MenuItem m;
  m.name = std::move(name);
  m.command = command;
  m.key_code = key_code;
  m.shortcut_text = std::move(shortcut_text);
  return m;
}

MenuItem MenuItem::Submenu(std::string name, std::vector<MenuItem> items) {
  MenuItem m;
  m.name = std::move(name);
  m.is_submenu = true;
  m.items = std::move(items);
  return m;
}

MenuItem MenuItem::Separator() { return {}; }

const MenuItem* FindKeyCode(const Menu& menu, std::uint16_t key_code) {
  if (key_code == 0) return nullptr;
  for (const auto& item : menu) {
    if (item.is_submenu) {
      if (const MenuItem* found = FindKeyCode(item.items, key_code)) return found;
    } else if (!item.IsSeparator() && item.key_code == key_code) {
      return &item;
    }
  }
  return nullptr;
}

int FindHotLetter(const Menu& menu, char letter) {
  letter = common::AsciiUpper(letter);
  if (letter == 0) return -1;
  for (std::size_t i = 0; i < menu.size(); ++i)
    if (!menu[i].IsSeparator() && HotLetter(menu[i].name) == letter) return static_cast<int>(i);
  return -1;
}

}  // namespace tui
