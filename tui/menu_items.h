// Menus as data: items with a "~"-marked name (the hot letter between the
// tildes), a command, a key code and the shortcut text shown beside them;
// sub-menus holding further items; separator lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tui {

struct MenuItem {
  std::string name;  // CP437; empty for a separator line
  std::uint16_t command = 0;
  std::uint16_t key_code = 0;  // chooses the item without opening the menu
  std::string shortcut_text;   // shown at the right, e.g. "Alt-X"
  bool is_submenu = false;
  std::vector<MenuItem> items;  // of a sub-menu

  bool IsSeparator() const { return name.empty() && !is_submenu; }

  static MenuItem Item(std::string name, std::uint16_t command, std::uint16_t key_code = 0,
                       std::string shortcut_text = {});
  static MenuItem Submenu(std::string name, std::vector<MenuItem> items);
  static MenuItem Separator();
};

using Menu = std::vector<MenuItem>;

// The item, in the menu or any sub-menu, that `key_code` chooses.
const MenuItem* FindKeyCode(const Menu& menu, std::uint16_t key_code);
// The index of the first entry whose hot letter is `letter` (any case), or -1.
int FindHotLetter(const Menu& menu, char letter);

}  // namespace tui
