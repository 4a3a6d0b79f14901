#include "tui/event.h"

namespace tui {

Event Event::Key(std::uint16_t code) { return Key(code, static_cast<std::uint8_t>(code & 0xFF)); }

Event Event::Key(std::uint16_t code, std::uint8_t char_code) {
  Event e;
  e.kind = kEvKeyDown;
  e.key = {code, char_code};
  return e;
}

Event Event::Char(std::uint8_t cp437) {
  Event e = Key(cp437 >= 0x20 ? cp437 : 0, cp437);
  e.key.text = true;
  return e;
}

Event Event::Command(std::uint16_t command, const void* info) {
  Event e;
  e.kind = kEvCommand;
  e.command = command;
  e.info = info;
  return e;
}

Event Event::Broadcast(std::uint16_t command, const void* info) {
  Event e = Command(command, info);
  e.kind = kEvBroadcast;
  return e;
}

Event Event::Mouse(std::uint16_t kind, Point where) {
  Event e;
  e.kind = kind;
  e.mouse.where = where;
  return e;
}

}  // namespace tui
