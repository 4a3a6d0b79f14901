// The commands of the menu screen, under the names and numbers the design
// gives them (PascalCase, as ARCHITECTURE.md's naming rule says); the
// framework's own commands are tui::kCm*.
#pragma once

#include <cstdint>

#include "tui/commands.h"

namespace quorvane {

inline constexpr std::uint16_t CommandQuit = tui::kCmQuit;
inline constexpr std::uint16_t CommandAbout = 100;
inline constexpr std::uint16_t CommandConfigure = 101;
// 102 is not used.
inline constexpr std::uint16_t CommandGo = 103;

}  // namespace quorvane
