// A push button with a "~"-marked title. Pressing it (a click, Space or
// Enter while it has the focus, Alt with its hot letter, or the letter alone
// when the focused control does not take it) issues its command.
#pragma once

#include <string>

#include "tui/view.h"

namespace tui {

// Button flags.
inline constexpr std::uint8_t kBfNormal = 0x00;
inline constexpr std::uint8_t kBfDefault = 0x01;
inline constexpr std::uint8_t kBfLeftJust = 0x02;
inline constexpr std::uint8_t kBfBroadcast = 0x04;
inline constexpr std::uint8_t kBfGrabFocus = 0x08;

class Button : public View {
 public:
  Button(const Rect& bounds, std::string title, std::uint16_t command, std::uint8_t flags);

  const std::string& Title() const { return title_; }
  std::uint16_t Command() const { return command_; }
  std::uint8_t Flags() const { return flags_; }

  void Draw() override;
  void HandleEvent(Event& event) override;
  void Press();

 private:
  std::string title_;
  std::uint16_t command_;
  std::uint8_t flags_;
  bool armed_ = false;
};

}  // namespace tui
