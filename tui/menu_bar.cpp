#include "tui/menu_bar.h"

#include "common/ascii_case.h"
#include "tui/application.h"
#include "tui/commands.h"
#include "tui/draw_buffer.h"
#include "tui/keys.h"

namespace tui {

MenuBar::MenuBar(const Rect& bounds, Menu menu) : View(bounds), menu_(std::move(menu)) { options |= kOfPreProcess; }

MenuBar::~MenuBar() { CloseBox(); }

int MenuBar::EntryX(int i) const {
  int x = 1;
  for (int k = 0; k < i && k < static_cast<int>(menu_.size()); ++k)
    x += MarkedTextWidth(menu_[static_cast<std::size_t>(k)].name) + 2;
  return x;
}

int MenuBar::EntryAt(int x) const {
  for (int i = 0; i < static_cast<int>(menu_.size()); ++i) {
    const int start = EntryX(i);
    if (x >= start && x < start + MarkedTextWidth(menu_[static_cast<std::size_t>(i)].name) + 2) return i;
  }
  return -1;
}

void MenuBar::Draw() {
  const AppColors& c = AppScheme();
  DrawBuffer b(Size().x, {' ', c.menu_normal});
  for (int i = 0; i < static_cast<int>(menu_.size()); ++i) {
    const MenuItem& item = menu_[static_cast<std::size_t>(i)];
    const bool sel = i == selected_;
    const std::uint8_t normal = sel ? c.menu_selected : c.menu_normal;
    const std::uint8_t hot = sel ? c.menu_selected_shortcut : c.menu_shortcut;
    const int x = EntryX(i);
    const int w = MarkedTextWidth(item.name);
    if (x + w + 2 > Size().x) break;
    b.MoveChar(x, ' ', normal, w + 2);
    b.MoveCStr(x + 1, item.name, normal, hot);
  }
  WriteRow(0, b);
}

void MenuBar::HandleEvent(Event& event) {
  int start = -1;
  bool open = false, pressed = false;
  if (event.kind == kEvKeyDown) {
    if (const MenuItem* item = FindKeyCode(menu_, event.key.code)) {
      const std::uint16_t command = item->command;
      ClearEvent(event);
      PutEvent(Event::Command(command));
      return;
    }
    start = FindHotLetter(menu_, AltLetter(event.key.code));
    open = true;
  } else if (event.kind == kEvCommand && event.command == kCmMenu) {
    start = 0;
  } else if (event.kind == kEvMouseDown && ContainsMouse(event)) {
    start = EntryAt(MakeLocal(event.mouse.where).x);
    open = pressed = true;
    if (start < 0) {
      ClearEvent(event);
      return;
    }
  }
  if (start < 0) return;
  ClearEvent(event);
  // An Alt key with the hot letter of an item entry chooses it at once.
  if (open && !pressed && !menu_[static_cast<std::size_t>(start)].is_submenu) {
    PutEvent(Event::Command(menu_[static_cast<std::size_t>(start)].command));
    return;
  }
  if (const std::uint16_t command = Execute(start, open, pressed)) PutEvent(Event::Command(command));
}

void MenuBar::OpenBoxFor(int entry) {
  CloseBox();
  const MenuItem& item = menu_[static_cast<std::size_t>(entry)];
  Application* app = TheApplication();
  if (!item.is_submenu || item.items.empty() || !app) return;
  Point at{EntryX(entry), Origin().y + 1};
  const Point size = MenuBox::SizeFor(item.items);
  if (at.x + size.x > app->Size().x) at.x = std::max(0, app->Size().x - size.x);
  box_ = app->Make<MenuBox>(at, item.items);
}

void MenuBar::CloseBox() {
  if (!box_) return;
  if (Application* app = TheApplication()) app->Remove(box_);
  box_ = nullptr;
}

std::uint16_t MenuBar::Execute(int start, bool open, bool pressed) {
  Application* app = TheApplication();
  if (!app || menu_.empty()) return 0;
  selected_ = start < 0 ? 0 : start;
  if (open) OpenBoxFor(selected_);
  Run run;
  run.pressed = pressed;
  while (!run.done) {
    app->Redraw();
    Event e;
    if (!app->GetEvent(e)) break;
    if (e.kind == kEvCommand) {
      // A command (Alt-X from the status line) leaves the menu and goes on.
      app->PutEvent(e);
      break;
    }
    if (e.kind == kEvKeyDown) TrackKey(e, run);
    else if (e.kind == kEvMouseDown || e.kind == kEvMouseUp) TrackMouse(e, run);
  }
  CloseBox();
  selected_ = -1;
  return run.result;
}

void MenuBar::Choose(const MenuItem& item, Run& run) {
  if (item.is_submenu || item.IsSeparator()) return;
  run.result = item.command;
  run.done = true;
}

void MenuBar::SelectEntry(int entry, bool with_box) {
  selected_ = entry;
  if (with_box) OpenBoxFor(entry);
  else CloseBox();
}

// Arrows move along the bar and through the box, Enter chooses or opens,
// Esc closes the box and then the menu; letters are hot letters, of the box
// while it is open, of the bar with Alt or without a box.
void MenuBar::TrackKey(const Event& e, Run& run) {
  const MenuItem& entry = menu_[static_cast<std::size_t>(selected_)];
  const int n = static_cast<int>(menu_.size());
  const std::uint16_t code = e.key.code;
  if (code == kKbLeft || code == kKbRight) {
    SelectEntry(((selected_ + (code == kKbLeft ? -1 : 1)) % n + n) % n, box_ != nullptr);
  } else if (code == kKbUp || code == kKbDown) {
    if (box_) box_->selected = box_->Step(box_->selected, code == kKbUp ? -1 : 1);
    else if (code == kKbDown && entry.is_submenu) OpenBoxFor(selected_);
  } else if (code == kKbEnter) {
    if (box_ && box_->selected >= 0) Choose(box_->Items()[static_cast<std::size_t>(box_->selected)], run);
    else if (entry.is_submenu) OpenBoxFor(selected_);
    else Choose(entry, run);
  } else if (code == kKbEsc) {
    if (box_) CloseBox();
    else run.done = true;
  } else {
    TrackHotLetter(e, run);
  }
}

void MenuBar::TrackHotLetter(const Event& e, Run& run) {
  const char alt = AltLetter(e.key.code);
  const char letter = alt ? alt : common::AsciiUpper(static_cast<char>(e.key.char_code));
  if (box_ && !alt) {
    const int i = FindHotLetter(box_->Items(), letter);
    if (i >= 0) Choose(box_->Items()[static_cast<std::size_t>(i)], run);
    return;
  }
  const int i = FindHotLetter(menu_, letter);
  if (i < 0) return;
  if (menu_[static_cast<std::size_t>(i)].is_submenu) SelectEntry(i, true);
  else Choose(menu_[static_cast<std::size_t>(i)], run);
}

// A press selects (in the box or on the bar; a second press on the open
// entry shuts its box), a release chooses what it is over; a press outside
// both leaves the menu.
void MenuBar::TrackMouse(const Event& e, Run& run) {
  const bool down = e.kind == kEvMouseDown;
  if (box_ && box_->ContainsMouse(e)) {
    const int i = box_->ItemAtRow(box_->MakeLocal(e.mouse.where).y);
    if (i >= 0) {
      box_->selected = i;
      if (!down) Choose(box_->Items()[static_cast<std::size_t>(i)], run);
    }
  } else if (ContainsMouse(e)) {
    const int i = EntryAt(MakeLocal(e.mouse.where).x);
    if (i < 0) {
      if (down) run.done = true;
    } else if (down) {
      const bool toggle_shut = i == selected_ && box_ && !run.pressed;
      SelectEntry(i, menu_[static_cast<std::size_t>(i)].is_submenu && !toggle_shut);
      run.pressed = true;
    } else if (i == selected_ && !menu_[static_cast<std::size_t>(i)].is_submenu) {
      Choose(menu_[static_cast<std::size_t>(i)], run);
    }
    if (!down) run.pressed = false;
  } else if (down) {
    run.done = true;
  }
}

}  // namespace tui
