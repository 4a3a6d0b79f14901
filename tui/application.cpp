/*
 * Runs a text-mode program as nested modal loops over one shared cell buffer. Init must come
 * first, since it sizes the buffer and creates the desktop, menu bar and status line. Each turn of
 * Execute redraws, takes an event from GetEvent and hands it to the modal group, until that group
 * has an end state. Run does this for the application itself and ExecView for a group placed on
 * the desktop. Closed input is remembered, so the nested loops end one after another.
 */
#include "tui/application.h"

#include "tui/commands.h"

namespace tui {

Application::Application(Backend& backend) : Group({0, 0, 0, 0}), backend_(backend) { SetTarget(&screen_); }

Application::~Application() = default;

// The builders are virtual, so they are called here and not in the constructor, where an override
// would not be reached. Colours and bounds are set first so that a builder can use them. A builder
// may return null; its pointer then stays null, and later uses test for that.
void Application::Init() {
  colors_ = backend_.PreferredColors();
  const Point size = backend_.ScreenSize();
  SetBounds({Point{}, size});
  screen_.Resize(size.x, size.y);
  const Rect r = Extent();
  auto desktop = InitDesktop(r);
  auto status = InitStatusLine(r);
  auto bar = InitMenuBar(r);
  // Insert takes ownership, and the member keeps a plain pointer for direct access.
  if (desktop) desktop_ = static_cast<Desktop*>(Insert(std::move(desktop)));
  if (status) status_line_ = static_cast<StatusLine*>(Insert(std::move(status)));
  if (bar) menu_bar_ = static_cast<MenuBar*>(Insert(std::move(bar)));
  if (desktop_) SetCurrent(desktop_);
}

std::unique_ptr<MenuBar> Application::InitMenuBar(Rect r) {
  r.b.y = r.a.y + 1;
  return std::make_unique<MenuBar>(r, Menu{});
}

std::unique_ptr<StatusLine> Application::InitStatusLine(Rect r) {
  r.a.y = r.b.y - 1;
  return std::make_unique<StatusLine>(r, std::vector<StatusDef>{{0, 0xFFFF, StandardStatusKeys()}});
}

// Leaves the top row to the menu bar and the bottom row to the status line: on 25 rows the desktop
// runs from 1 up to but not including 24.
std::unique_ptr<Desktop> Application::InitDesktop(Rect r) {
  r.a.y += 1;
  r.b.y -= 1;
  return std::make_unique<Desktop>(r);
}

void Application::HandleEvent(Event& event) {
  Group::HandleEvent(event);
  // The children go first, so one that clears the quit command keeps the application running.
  if (event.kind == kEvCommand && event.command == kCmQuit) {
    EndModal(kCmQuit);
    ClearEvent(event);
  }
}

bool Application::GetEvent(Event& event) {
  event = {};
  // Queued events are delivered even after input has closed or the screen is shut down, and they
  // do not pass through the status line.
  if (!pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
    return true;
  }
  if (input_closed_ || shut_down_) return false;
  for (;;) {
    Input in = backend_.Next();
    if (in.kind == Input::Kind::kClosed) {
      input_closed_ = true;
      return false;
    }
    // A resize is dealt with here and never reaches the caller, so it also works while a dialog is
    // running.
    if (in.kind == Input::Kind::kResized) {
      Resize(backend_.ScreenSize());
      Redraw();
      continue;
    }
    event = in.event;
    break;
  }
  // The status line may change the event in place. If it clears it, the result is still true with
  // kEvNothing, which Execute skips.
  if (status_line_ && (event.kind == kEvKeyDown || (event.kind == kEvMouseDown && status_line_->ContainsMouse(event))))
    status_line_->HandleEvent(event);
  return true;
}

std::uint16_t Application::Execute(Group& modal_group) {
  modal_group.ResetEndState();
  modal_group.modal = true;
  for (;;) {
    if (const std::optional<std::uint16_t> end = modal_group.EndState()) {
      modal_group.modal = false;
      return *end;
    }
    Redraw();
    Event event;
    // EndModal just records the result; the test at the top of the loop returns it. When input
    // ends, a dialog gets cancel and the application quit.
    if (!GetEvent(event)) modal_group.EndModal(&modal_group == this ? kCmQuit : kCmCancel);
    else if (event.kind != kEvNothing) modal_group.HandleEvent(event);
  }
}

// Ownership moves to the desktop for the run and back into `view` before returning, so the caller
// can still read the group's state. The view that was current before is made current again. `view`
// must hold a group.
std::uint16_t Application::ExecView(std::unique_ptr<Group>& view) {
  Group* const owner = desktop_ ? static_cast<Group*>(desktop_) : this;
  View* const previous = owner->Current();
  Group* const raw = static_cast<Group*>(owner->Insert(std::move(view)));
  owner->SetCurrent(raw);
  const std::uint16_t result = Execute(*raw);
  view.reset(static_cast<Group*>(owner->Remove(raw).release()));
  owner->SetCurrent(previous);
  return result;
}

std::uint16_t Application::Run() { return Execute(*this); }

void Application::Redraw() {
  if (shut_down_) return;
  // Wipes the previous frame, so cells no view draws do not keep old contents.
  screen_.Fill({' ', 0x07});
  Draw();
  std::optional<Point> cursor = Cursor();
  backend_.Present(screen_, cursor);
}

void Application::Resize(Point size) {
  SetBounds({Point{}, size});
  screen_.Resize(size.x, size.y);
  if (desktop_) {
    desktop_->SetBounds({0, 1, size.x, size.y - 1});
    // Children are recentred after the desktop has its new bounds, since their place depends on
    // them.
    for (const auto& child : desktop_->Children()) desktop_->Recentre(*child);
  }
  if (menu_bar_) menu_bar_->SetBounds({0, 0, size.x, 1});
  if (status_line_) status_line_->SetBounds({0, size.y - 1, size.x, size.y});
}

void Application::Shutdown() {
  if (shut_down_) return;
  // Set before the back end is called; from here on Redraw does nothing and GetEvent asks for no
  // more input.
  shut_down_ = true;
  backend_.Shutdown();
}

}  // namespace tui
