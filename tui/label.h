// The caption of a control. It is drawn after a leading space, bright while
// its control has the focus; a click on it (or its hot letter) focuses the
// control it is linked to.
#pragma once

#include "tui/static_text.h"

namespace tui {

class Label : public StaticText {
 public:
  Label(const Rect& bounds, std::string_view cp437_text, View* link);

  View* Link() const { return link_; }
  void Draw() override;
  void HandleEvent(Event& event) override;

 private:
  void FocusLink(Event& event);
  View* link_;
};

}  // namespace tui
