// The application object: the screen, the desktop, the menu bar and the
// status line, the event loop and modal execution. A program supplies its
// own menu bar and status line through the two builders and its commands
// through HandleEvent.
#pragma once

#include <deque>
#include <memory>

#include "tui/backend/backend.h"
#include "tui/backend/cell_buffer.h"
#include "tui/desktop.h"
#include "tui/group.h"
#include "tui/menu_bar.h"
#include "tui/status_line.h"

namespace tui {

class Application : public Group {
 public:
  explicit Application(Backend& backend);
  ~Application() override;

  // Start-up: takes the screen size and colours from the back end and calls
  // the three builders. Call once, after construction.
  void Init();
  // The event loop, until the quit command has been handled. Returns the
  // command that ended it (quit, or quit when input has ended).
  std::uint16_t Run();
  // Removes the menu screen and gives the screen back. Harmless to repeat.
  void Shutdown();
  bool IsShutDown() const { return shut_down_; }

  // Builders, given the application's full extent.
  virtual std::unique_ptr<MenuBar> InitMenuBar(Rect r);
  virtual std::unique_ptr<StatusLine> InitStatusLine(Rect r);
  virtual std::unique_ptr<Desktop> InitDesktop(Rect r);

  // The framework's own handling: the children, then the quit command ends
  // the event loop.
  void HandleEvent(Event& event) override;

  // The next event: a queued one, else from the back end; keys and clicks
  // on the status line pass through it first. False once input has ended.
  bool GetEvent(Event& event);
  void PutEvent(const Event& event) { pending_.push_back(event); }

  // Runs `view` modally on the desktop and hands it back afterwards.
  std::uint16_t ExecView(std::unique_ptr<Group>& view);
  // Runs the modal loop of a group already in place.
  std::uint16_t Execute(Group& modal_group);

  // Draws everything and shows it.
  void Redraw();

  ScreenColors Colors() const { return colors_; }
  void SetColors(ScreenColors colors) { colors_ = colors; }

  Desktop* TheDesktop() const { return desktop_; }
  MenuBar* TheMenuBar() const { return menu_bar_; }
  StatusLine* TheStatusLine() const { return status_line_; }
  const CellBuffer& Screen() const { return screen_; }

 private:
  void Resize(Point size);

  Backend& backend_;
  CellBuffer screen_;
  ScreenColors colors_ = ScreenColors::kColor;
  Desktop* desktop_ = nullptr;
  MenuBar* menu_bar_ = nullptr;
  StatusLine* status_line_ = nullptr;
  std::deque<Event> pending_;
  bool input_closed_ = false;
  bool shut_down_ = false;
};

}  // namespace tui
