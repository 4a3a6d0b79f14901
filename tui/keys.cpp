#include "tui/keys.h"

#include <string_view>

#include "common/ascii_case.h"

namespace tui {
namespace {

// Scan codes of the PC keyboard rows, in the order the keys sit.
struct ScanRow {
  std::string_view letters;
  std::uint8_t first_scan;
};
constexpr ScanRow kRows[] = {{"QWERTYUIOP", 0x10}, {"ASDFGHJKL", 0x1E}, {"ZXCVBNM", 0x2C}};
// Alt with a digit has its own codes on the PC: Alt-1 is 0x7800.
constexpr std::string_view kDigits = "1234567890";
constexpr std::uint8_t kAltDigitFirst = 0x78;

}  // namespace

std::uint16_t AltCode(char ch) {
  const char up = common::AsciiUpper(ch);
  for (const auto& row : kRows) {
    const auto pos = row.letters.find(up);
    if (pos != std::string_view::npos) return static_cast<std::uint16_t>((row.first_scan + pos) << 8);
  }
  const auto pos = kDigits.find(up);
  if (pos != std::string_view::npos) return static_cast<std::uint16_t>((kAltDigitFirst + pos) << 8);
  return 0;
}

char AltLetter(std::uint16_t key_code) {
  if (key_code == 0 || (key_code & 0xFF) != 0) return 0;
  const unsigned scan = key_code >> 8;
  for (const auto& row : kRows) {
    if (scan >= row.first_scan && scan < row.first_scan + row.letters.size()) return row.letters[scan - row.first_scan];
  }
  if (scan >= kAltDigitFirst && scan < kAltDigitFirst + kDigits.size()) return kDigits[scan - kAltDigitFirst];
  return 0;
}

}  // namespace tui
