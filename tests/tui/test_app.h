// A headless application with a small menu that records the commands it
// receives, for tests of menus and the status line.
#pragma once

#include <vector>

#include "tui/application.h"
#include "tui/backend/headless_backend.h"
#include "tui/commands.h"
#include "tui/keys.h"

namespace tuitest {

inline constexpr std::uint16_t kCmOne = 200, kCmTwo = 201, kCmThree = 202, kCmBar = 203;

class TestApp : public tui::Application {
 public:
  using Application::Application;

  std::vector<std::uint16_t> commands;

  // "~F~ile" with One (F2), a line and Two; then "~B~ar" acting at once,
  // then "~H~elp" with Three.
  std::unique_ptr<tui::MenuBar> InitMenuBar(tui::Rect r) override {
    r.b.y = r.a.y + 1;
    using tui::MenuItem;
    return std::make_unique<tui::MenuBar>(
        r,
        tui::Menu{MenuItem::Submenu("~F~ile", {MenuItem::Item("~O~ne", kCmOne, tui::kKbF2, "F2"), MenuItem::Separator(),
                                               MenuItem::Item("~T~wo", kCmTwo)}),
                  MenuItem::Item("~B~ar", kCmBar), MenuItem::Submenu("~H~elp", {MenuItem::Item("T~h~ree", kCmThree)})});
  }
  void HandleEvent(tui::Event& event) override {
    Application::HandleEvent(event);
    if (event.kind == tui::kEvCommand) {
      commands.push_back(event.command);
      ClearEvent(event);
    }
  }
};

}  // namespace tuitest
