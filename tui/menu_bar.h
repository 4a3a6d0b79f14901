// The top line of the menu screen. Its entries are items that act at once
// or sub-menus that drop down. F10 (the menu command), an Alt key with an
// entry's hot letter, or a click runs the menu; the arrow keys, hot letters,
// Enter and Esc move through it.
#pragma once

#include <memory>

#include "tui/menu_box.h"
#include "tui/menu_items.h"
#include "tui/view.h"

namespace tui {

class MenuBar : public View {
 public:
  MenuBar(const Rect& bounds, Menu menu);
  ~MenuBar() override;

  const Menu& Items() const { return menu_; }
  // The entry under the highlight while the menu runs, else -1.
  int Selected() const { return selected_; }
  // The column where entry i starts, and the entry at column x (-1: none).
  int EntryX(int i) const;
  int EntryAt(int x) const;
  // The open drop-down box while the menu runs, or null.
  const MenuBox* OpenBox() const { return box_; }

  void Draw() override;
  void HandleEvent(Event& event) override;

  // Runs the menu from entry `start`, its box open if `open`; a mouse press
  // is being tracked when `pressed`. Returns the chosen command or 0.
  std::uint16_t Execute(int start, bool open, bool pressed);

 private:
  // One run of the menu: the command chosen, whether it has ended, and
  // whether a mouse button is held down.
  struct Run {
    std::uint16_t result = 0;
    bool done = false;
    bool pressed = false;
  };
  // An event while the menu runs, from the keyboard or the mouse.
  void TrackKey(const Event& e, Run& run);
  void TrackMouse(const Event& e, Run& run);
  // A letter key: a hot letter of the open box, or with Alt or without a box
  // of the bar.
  void TrackHotLetter(const Event& e, Run& run);
  // Ends the run with an item's command (sub-menus and separators have none).
  void Choose(const MenuItem& item, Run& run);
  // Moves the highlight to a bar entry, its box open or shut.
  void SelectEntry(int entry, bool with_box);
  void OpenBoxFor(int entry);
  void CloseBox();

  Menu menu_;
  int selected_ = -1;
  MenuBox* box_ = nullptr;
};

}  // namespace tui
