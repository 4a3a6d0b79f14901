// One row of cells that a view fills before writing it to the screen.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tui/backend/cell_buffer.h"

namespace tui {

class DrawBuffer {
 public:
  explicit DrawBuffer(int width, Cell fill = {});

  int Width() const { return static_cast<int>(cells_.size()); }
  const Cell& operator[](int x) const { return cells_[static_cast<std::size_t>(x)]; }

  // `count` copies of `ch` from column x; cells past the row are dropped.
  void MoveChar(int x, std::uint8_t ch, std::uint8_t attr, int count);
  // CP437 text from column x; returns the number of cells written.
  int MoveStr(int x, std::string_view cp437, std::uint8_t attr);
  // Text with "~" marks: characters between two tildes take `highlight`,
  // the tildes are not drawn. Returns the number of cells written.
  int MoveCStr(int x, std::string_view marked, std::uint8_t normal, std::uint8_t highlight);
  void PutAttr(int x, std::uint8_t attr);
  void PutChar(int x, std::uint8_t ch);

 private:
  bool Inside(int x) const { return x >= 0 && x < Width(); }
  std::vector<Cell> cells_;
};

// The width of a "~"-marked text as drawn (tildes do not count).
int MarkedTextWidth(std::string_view marked);
// The highlighted letter of a "~"-marked text, upper-cased, or 0.
char HotLetter(std::string_view marked);

}  // namespace tui
