// A framed group on the desktop with a title and a close icon.
#pragma once

#include <string>

#include "tui/frame.h"
#include "tui/group.h"

namespace tui {

// Window flags: the close icon, the only one this framework acts on.
inline constexpr std::uint8_t kWfClose = 0x04;

class Window : public Group {
 public:
  // The frame is the first view inserted, so it lies below the controls.
  Window(const Rect& bounds, std::string title);

  std::string title;  // CP437
  std::uint8_t flags = kWfClose;
  DialogColorSet color_set = DialogColorSet::kBlue;

  Frame* TheFrame() const { return frame_; }
  std::optional<DialogColorSet> OwnColorSet() const override { return color_set; }
  // After the children: Tab and Shift-Tab move the focus; the close
  // command for this window closes it: a modal one ends with cancel, another
  // is hidden.
  void HandleEvent(Event& event) override;

 private:
  Frame* frame_;
};

}  // namespace tui
