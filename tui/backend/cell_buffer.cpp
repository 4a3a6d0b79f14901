/*
 * Stores the screen row by row in one vector and turns it into text or attribute lists for
 * inspection. Text is built from RowText, which converts each CP437 byte to a UTF-8 glyph.
 */
#include "tui/backend/cell_buffer.h"

#include "common/cp437.h"

namespace tui {

CellBuffer::CellBuffer(int width, int height, Cell fill) { Resize(width, height, fill); }

void CellBuffer::Resize(int width, int height, Cell fill) {
  width_ = width < 0 ? 0 : width;
  height_ = height < 0 ? 0 : height;
  // Replaces all cells, so old contents do not survive a resize. Negative sizes have become 0 by
  // now, giving an empty buffer.
  cells_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
}

void CellBuffer::Fill(Cell fill) { cells_.assign(cells_.size(), fill); }

std::string CellBuffer::RowText(int y) const {
  std::string out;
  for (int x = 0; x < width_; ++x) common::AppendUtf8(out, common::Cp437Glyph(At(x, y).ch));
  return out;
}

std::string CellBuffer::Text() const {
  std::string out;
  for (int y = 0; y < height_; ++y) {
    if (y) out += '\n';
    out += RowText(y);
  }
  return out;
}

std::vector<std::uint8_t> CellBuffer::RowAttrs(int y) const {
  std::vector<std::uint8_t> out;
  out.reserve(static_cast<std::size_t>(width_));
  for (int x = 0; x < width_; ++x) out.push_back(At(x, y).attr);
  return out;
}

}  // namespace tui
