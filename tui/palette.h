// Screen colours: the attribute every part of the screen is drawn in, for
// the three screen kinds (colour, black-and-white, monochrome) and the three
// dialog colour sets.
#pragma once

#include <cstdint>

namespace tui {

enum class ScreenColors : std::uint8_t { kColor, kBlackWhite, kMonochrome };

// Dialog colour sets, numbered as programs choose them.
enum class DialogColorSet : std::uint8_t { kBlue = 0, kCyan = 1, kGray = 2 };

struct AppColors {
  std::uint8_t desktop;
  std::uint8_t menu_normal;
  std::uint8_t menu_shortcut;
  std::uint8_t menu_selected;
  std::uint8_t menu_selected_shortcut;
  std::uint8_t status_normal;
  std::uint8_t status_shortcut;
  std::uint8_t shadow;
};

struct DialogColors {
  std::uint8_t frame_passive;
  std::uint8_t frame_active;
  std::uint8_t frame_icon;
  std::uint8_t static_text;  // also the dialog's background
  std::uint8_t label_normal;
  std::uint8_t label_selected;
  std::uint8_t label_shortcut;
  std::uint8_t button_normal;
  std::uint8_t button_default;
  std::uint8_t button_selected;
  std::uint8_t button_shortcut;
  std::uint8_t button_shadow;
  std::uint8_t input_normal;
  std::uint8_t input_selected;
  std::uint8_t input_arrows;
  std::uint8_t input_marked;
};

const AppColors& AppPalette(ScreenColors screen);
const DialogColors& DialogPalette(ScreenColors screen, DialogColorSet set);

}  // namespace tui
