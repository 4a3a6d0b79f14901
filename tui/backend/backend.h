// What the framework needs of a screen and a keyboard: a place to show a
// cell buffer and a source of input. The terminal and the headless back
// ends implement it.
#pragma once

#include <optional>

#include "tui/backend/cell_buffer.h"
#include "tui/event.h"
#include "tui/geometry.h"
#include "tui/palette.h"

namespace tui {

struct Input {
  enum class Kind { kEvent, kResized, kClosed };
  Kind kind = Kind::kClosed;
  Event event;  // for kEvent
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual Point ScreenSize() const = 0;
  // The screen colours this display calls for.
  virtual ScreenColors PreferredColors() const = 0;
  // Shows the cells, and the cursor at `cursor` or none.
  virtual void Present(const CellBuffer& screen, std::optional<Point> cursor) = 0;
  // Waits for the next input. kClosed once input has ended for good.
  virtual Input Next() = 0;
  // Gives the screen back as it was; harmless when repeated.
  virtual void Shutdown() = 0;
};

}  // namespace tui
