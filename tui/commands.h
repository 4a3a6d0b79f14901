// The framework's standard command numbers. Programs number their own
// commands from 100 on.
#pragma once

#include <cstdint>

namespace tui {

inline constexpr std::uint16_t kCmValid = 0;
inline constexpr std::uint16_t kCmQuit = 1;
inline constexpr std::uint16_t kCmMenu = 3;
inline constexpr std::uint16_t kCmClose = 4;
inline constexpr std::uint16_t kCmZoom = 5;
inline constexpr std::uint16_t kCmResize = 6;
inline constexpr std::uint16_t kCmNext = 7;
inline constexpr std::uint16_t kCmPrev = 8;
inline constexpr std::uint16_t kCmOk = 10;
inline constexpr std::uint16_t kCmCancel = 11;
// Broadcast when Enter is pressed in a dialog: the default button answers.
inline constexpr std::uint16_t kCmDefault = 14;

}  // namespace tui
