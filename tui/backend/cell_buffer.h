// A text screen in memory: one CP437 character and one PC text attribute
// (background in the high four bits, foreground in the low four) per cell.
// Views draw into it; a back end shows it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tui/geometry.h"

namespace tui {

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

class CellBuffer {
 public:
  CellBuffer() = default;
  CellBuffer(int width, int height, Cell fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  void Resize(int width, int height, Cell fill = {});
  void Fill(Cell fill);

  Cell& At(int x, int y) { return cells_[Index(x, y)]; }
  const Cell& At(int x, int y) const { return cells_[Index(x, y)]; }
  bool Inside(Point p) const { return p.x >= 0 && p.y >= 0 && p.x < width_ && p.y < height_; }

  // Row y as UTF-8 glyphs, for tests and screen pictures.
  std::string RowText(int y) const;
  // The whole screen as UTF-8 lines joined by LF.
  std::string Text() const;
  // The attribute of every cell of row y.
  std::vector<std::uint8_t> RowAttrs(int y) const;

  friend bool operator==(const CellBuffer&, const CellBuffer&) = default;

 private:
  // Computed in size_t: a row times the width must not overflow an int first.
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace tui
