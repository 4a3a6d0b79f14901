// A back end without a terminal: the screen is a cell buffer and input is a
// script of events, so that views and dialogs are tested as drawn.
#pragma once

#include <deque>
#include <functional>
#include <string_view>
#include <variant>

#include "tui/backend/backend.h"

namespace tui {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(int width = 80, int height = 25, ScreenColors colors = ScreenColors::kColor);

  // The script, taken in order. A step that is a function runs when it is
  // reached (to look at the screen mid-run) and takes no event.
  void Push(const Event& event);
  void PushKey(std::uint16_t code);
  void PushText(std::string_view cp437);  // each byte a typed character
  void PushClick(Point where);            // mouse down and up
  void PushResize(int width, int height);
  void PushStep(std::function<void()> step);
  bool ScriptDone() const { return script_.empty(); }

  const CellBuffer& Screen() const { return screen_; }
  std::optional<Point> CursorShown() const { return cursor_; }
  int PresentCount() const { return presents_; }
  bool IsShutDown() const { return shut_down_; }

  Point ScreenSize() const override { return size_; }
  ScreenColors PreferredColors() const override { return colors_; }
  void Present(const CellBuffer& screen, std::optional<Point> cursor) override;
  Input Next() override;
  void Shutdown() override { shut_down_ = true; }

 private:
  struct Resize {
    int width;
    int height;
  };
  using Step = std::variant<Event, Resize, std::function<void()>>;

  Point size_;
  ScreenColors colors_;
  CellBuffer screen_;
  std::optional<Point> cursor_;
  std::deque<Step> script_;
  int presents_ = 0;
  bool shut_down_ = false;
};

}  // namespace tui
