// The back end on a real terminal: ncurses draws CP437 cells as their
// Unicode glyphs (line-drawing fallbacks on a terminal that is not UTF-8)
// in PC colours or monochrome; the input is read here, byte by byte, and
// decoded by InputDecoder, so keys and the mouse work whatever TERM says.
// Size changes are followed while running.
#pragma once

#include <memory>
#include <string>

#include "tui/backend/backend.h"

namespace tui {

class TerminalBackend : public Backend {
 public:
  // Null, with the reason in plain words, when the menu screen cannot open
  // here: standard input or output is not a terminal, TERM is not set or
  // names a terminal that cannot place the cursor.
  static std::unique_ptr<TerminalBackend> Open(std::string* why_not);
  ~TerminalBackend() override;

  Point ScreenSize() const override { return size_; }
  ScreenColors PreferredColors() const override { return colors_; }
  void Present(const CellBuffer& screen, std::optional<Point> cursor) override;
  Input Next() override;
  void Shutdown() override;

  // Whether the environment asks for no colours (NO_COLOR set, not empty).
  static bool NoColorRequested();

 private:
  TerminalBackend() = default;
  bool Start(std::string* why_not);
  void SetUpColors();
  void DrawCell(int x, int y, const Cell& cell);
  void AddTerminfoKeys();
  void FollowResize();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  Point size_;
  ScreenColors colors_ = ScreenColors::kColor;
  bool utf8_ = false;
  bool sixteen_colors_ = false;
  bool active_ = false;
  // Without an alternate screen, the menu screen is cleared at the end.
  bool alternate_screen_ = false;
  std::string previous_locale_;
};

}  // namespace tui
