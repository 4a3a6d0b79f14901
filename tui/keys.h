// PC key codes: scan code in the high byte, character in the low byte.
// Special keys carry character 0; typed characters carry their CP437 code
// with scan code 0, since a terminal does not tell the scan code.
#pragma once

#include <cstdint>

namespace tui {

inline constexpr std::uint16_t kKbNoKey = 0x0000;
inline constexpr std::uint16_t kKbEsc = 0x011B;
inline constexpr std::uint16_t kKbBack = 0x0E08;
inline constexpr std::uint16_t kKbTab = 0x0F09;
inline constexpr std::uint16_t kKbShiftTab = 0x0F00;
inline constexpr std::uint16_t kKbEnter = 0x1C0D;
inline constexpr std::uint16_t kKbCtrlY = 0x0019;

inline constexpr std::uint16_t kKbF1 = 0x3B00;
inline constexpr std::uint16_t kKbF2 = 0x3C00;
inline constexpr std::uint16_t kKbF3 = 0x3D00;
inline constexpr std::uint16_t kKbF4 = 0x3E00;
inline constexpr std::uint16_t kKbF5 = 0x3F00;
inline constexpr std::uint16_t kKbF6 = 0x4000;
inline constexpr std::uint16_t kKbF7 = 0x4100;
inline constexpr std::uint16_t kKbF8 = 0x4200;
inline constexpr std::uint16_t kKbF9 = 0x4300;
inline constexpr std::uint16_t kKbF10 = 0x4400;
inline constexpr std::uint16_t kKbShiftF6 = 0x5900;
inline constexpr std::uint16_t kKbCtrlF5 = 0x6200;
inline constexpr std::uint16_t kKbAltF3 = 0x6A00;

inline constexpr std::uint16_t kKbHome = 0x4700;
inline constexpr std::uint16_t kKbUp = 0x4800;
inline constexpr std::uint16_t kKbPgUp = 0x4900;
inline constexpr std::uint16_t kKbLeft = 0x4B00;
inline constexpr std::uint16_t kKbRight = 0x4D00;
inline constexpr std::uint16_t kKbEnd = 0x4F00;
inline constexpr std::uint16_t kKbDown = 0x5000;
inline constexpr std::uint16_t kKbPgDn = 0x5100;
inline constexpr std::uint16_t kKbIns = 0x5200;
inline constexpr std::uint16_t kKbDel = 0x5300;
inline constexpr std::uint16_t kKbCtrlLeft = 0x7300;
inline constexpr std::uint16_t kKbCtrlRight = 0x7400;

inline constexpr std::uint16_t kKbAltX = 0x2D00;

// Alt with a letter or digit: its scan code, character 0. Zero for others.
std::uint16_t AltCode(char ch);
// The upper-case letter or digit of an Alt key code, or 0.
char AltLetter(std::uint16_t key_code);

}  // namespace tui
