#include "tui/draw_buffer.h"

#include "common/ascii_case.h"

namespace tui {

DrawBuffer::DrawBuffer(int width, Cell fill) : cells_(static_cast<std::size_t>(width < 0 ? 0 : width), fill) {}

void DrawBuffer::MoveChar(int x, std::uint8_t ch, std::uint8_t attr, int count) {
  for (int i = 0; i < count; ++i) {
    const int at = x + i;
    if (Inside(at)) cells_[static_cast<std::size_t>(at)] = {ch, attr};
  }
}

int DrawBuffer::MoveStr(int x, std::string_view cp437, std::uint8_t attr) {
  int n = 0;
  for (const char c : cp437) {
    const int at = x + n;
    if (Inside(at)) cells_[static_cast<std::size_t>(at)] = {static_cast<std::uint8_t>(c), attr};
    ++n;
  }
  return n;
}

int DrawBuffer::MoveCStr(int x, std::string_view marked, std::uint8_t normal, std::uint8_t highlight) {
  int n = 0;
  bool high = false;
  for (const char c : marked) {
    if (c == '~') {
      high = !high;
      continue;
    }
    const int at = x + n;
    if (Inside(at)) cells_[static_cast<std::size_t>(at)] = {static_cast<std::uint8_t>(c), high ? highlight : normal};
    ++n;
  }
  return n;
}

void DrawBuffer::PutAttr(int x, std::uint8_t attr) {
  if (Inside(x)) cells_[static_cast<std::size_t>(x)].attr = attr;
}

void DrawBuffer::PutChar(int x, std::uint8_t ch) {
  if (Inside(x)) cells_[static_cast<std::size_t>(x)].ch = ch;
}

int MarkedTextWidth(std::string_view marked) {
  int n = 0;
  for (const char c : marked)
    if (c != '~') ++n;
  return n;
}

char HotLetter(std::string_view marked) {
  const auto open = marked.find('~');
  if (open == std::string_view::npos || open + 1 >= marked.size() || marked[open + 1] == '~') return 0;
  const char c = marked[open + 1];
  return common::AsciiUpper(c);
}

}  // namespace tui
