// A static text that carries its own colour: the about box's product line.
#pragma once

#include <cstdint>

#include "common/short_string.h"
#include "tui/static_text.h"

namespace quorvane {

class ColorText : public tui::StaticText {
 public:
  ColorText(const tui::Rect& bounds, const common::ShortString<255>& text, std::uint8_t color);

  // Background in the high four bits, foreground in the low four.
  std::uint8_t Color;

  // `Color` on a colour screen; on a black-and-white or monochrome screen
  // the normal static-text colour, so the text looks like any other.
  virtual std::uint8_t TextColor() const;
  // The static text's drawing, in `TextColor`.
  std::uint8_t DrawColor() const override { return TextColor(); }
};

}  // namespace quorvane
