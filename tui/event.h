// What the event loop hands to views: keys, mouse actions, commands and
// broadcasts. A view that deals with an event marks it handled.
#pragma once

#include <cstdint>

#include "tui/geometry.h"

namespace tui {

class View;

inline constexpr std::uint16_t kEvNothing = 0x0000;
inline constexpr std::uint16_t kEvMouseDown = 0x0001;
inline constexpr std::uint16_t kEvMouseUp = 0x0002;
inline constexpr std::uint16_t kEvMouseMove = 0x0004;
inline constexpr std::uint16_t kEvKeyDown = 0x0010;
inline constexpr std::uint16_t kEvCommand = 0x0100;
inline constexpr std::uint16_t kEvBroadcast = 0x0200;

inline constexpr std::uint16_t kEvMouse = 0x000F;     // positional: goes to the view under the mouse
inline constexpr std::uint16_t kEvKeyboard = 0x0010;  // focused: goes along the focus chain
inline constexpr std::uint16_t kEvMessage = 0xFF00;   // commands and broadcasts

struct KeyInfo {
  std::uint16_t code = 0;      // PC key code (keys.h)
  std::uint8_t char_code = 0;  // CP437 character, 0 for special keys
  bool text = false;           // a typed character, not a control key
};

struct MouseInfo {
  Point where;  // screen cell, 0-based
};

struct Event {
  std::uint16_t kind = kEvNothing;
  KeyInfo key;
  MouseInfo mouse;
  std::uint16_t command = 0;      // for commands and broadcasts
  const void* info = nullptr;     // the command's argument, if any
  const View* handler = nullptr;  // who marked the event handled

  // A key; its character is the code's low byte, as on the PC (Enter 0x0D).
  static Event Key(std::uint16_t code);
  static Event Key(std::uint16_t code, std::uint8_t char_code);
  // A typed CP437 character. Its key code is the character; the few glyphs
  // with codes below 0x20 (such as the section sign) have key code 0, so
  // they are not taken for Ctrl keys.
  static Event Char(std::uint8_t cp437);
  static Event Command(std::uint16_t command, const void* info = nullptr);
  static Event Broadcast(std::uint16_t command, const void* info = nullptr);
  static Event Mouse(std::uint16_t kind, Point where);

  // Marks the event handled by `by`: its kind becomes kEvNothing.
  void ClearEvent(const View* by) {
    kind = kEvNothing;
    handler = by;
  }
};

}  // namespace tui
