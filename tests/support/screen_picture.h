// A whole rectangle of the screen, text and colours, compared with a picture
// written in the test: rows of glyphs and parallel rows of letters, each
// letter naming a PC attribute through the picture's legend. A mismatch shows
// both pictures side by side with the differing cells marked.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tui/backend/cell_buffer.h"
#include "tui/geometry.h"

namespace screentest {

// Letters and the attributes they stand for, in the order a diff lists them.
using Legend = std::vector<std::pair<char, std::uint8_t>>;

struct Picture {
  tui::Point at;                    // the rectangle's top left corner on screen
  std::vector<std::string> text;    // UTF-8, one glyph per cell
  std::vector<std::string> colors;  // one legend letter per cell
  Legend legend;
};

// Success when every cell of the rectangle holds the picture's glyph and
// attribute; a picture whose rows do not line up is a failure of its own.
::testing::AssertionResult Shows(const tui::CellBuffer& screen, const Picture& picture);

// A glyph (UTF-8) or a colour letter n times over, for the long runs of a
// picture: the desktop's shade, a blank bar.
std::string Repeat(const std::string& piece, int n);

}  // namespace screentest
