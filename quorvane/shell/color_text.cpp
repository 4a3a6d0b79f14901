#include "quorvane/shell/color_text.h"

namespace quorvane {

ColorText::ColorText(const tui::Rect& bounds, const common::ShortString<255>& text, std::uint8_t color)
    : StaticText(bounds, text.view()), Color(color) {}

std::uint8_t ColorText::TextColor() const {
  return ScreenColorsInUse() == tui::ScreenColors::kColor ? Color : NormalColor();
}

}  // namespace quorvane
