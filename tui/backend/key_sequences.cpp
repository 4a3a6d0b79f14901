#include "tui/backend/key_sequences.h"

#include <array>
#include <charconv>

namespace tui::keyseq {
namespace {

struct Codes {
  std::uint16_t plain, shift, ctrl, alt;
};

// The PC BIOS codes of each key, in the order of `Key`.
// clang-format off
constexpr std::array<Codes, 22> kCodes = {{
    {0x4800, 0x4800, 0x8D00, 0x9800},  // Up
    {0x5000, 0x5000, 0x9100, 0xA000},  // Down
    {0x4D00, 0x4D00, 0x7400, 0x9D00},  // Right
    {0x4B00, 0x4B00, 0x7300, 0x9B00},  // Left
    {0x4700, 0x4700, 0x7700, 0x9700},  // Home
    {0x4F00, 0x4F00, 0x7500, 0x9F00},  // End
    {0x4900, 0x4900, 0x8400, 0x9900},  // PgUp
    {0x5100, 0x5100, 0x7600, 0xA100},  // PgDn
    {0x5200, 0x5200, 0x9200, 0xA200},  // Ins
    {0x5300, 0x5300, 0x9300, 0xA300},  // Del
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},
    {0x3D00, 0x5600, 0x6000, 0x6A00},
    {0x3E00, 0x5700, 0x6100, 0x6B00},
    {0x3F00, 0x5800, 0x6200, 0x6C00},
    {0x4000, 0x5900, 0x6300, 0x6D00},
    {0x4100, 0x5A00, 0x6400, 0x6E00},
    {0x4200, 0x5B00, 0x6500, 0x6F00},
    {0x4300, 0x5C00, 0x6600, 0x7000},
    {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
}};
// clang-format on

constexpr Modifiers kNone{}, kShift{true, false, false}, kCtrl{false, false, true};

Key FunctionKey(int n) { return static_cast<Key>(static_cast<int>(Key::kF1) + n - 1); }

struct CapName {
  std::string_view name;
  std::uint16_t code;
};

constexpr CapName kCapNames[] = {
    {"kcuu1", 0x4800}, {"kcud1", 0x5000}, {"kcuf1", 0x4D00}, {"kcub1", 0x4B00}, {"khome", 0x4700},
    {"kend", 0x4F00},  {"kpp", 0x4900},   {"knp", 0x5100},   {"kich1", 0x5200}, {"kdch1", 0x5300},
    {"kcbt", 0x0F00},  {"kfnd", 0x4700},  {"kslt", 0x4F00},  {"kLFT5", 0x7300}, {"kRIT5", 0x7400},
};
constexpr std::size_t kFunctionCaps = 60;
constexpr std::array<std::string_view, kFunctionCaps> kFunctionCapNames = {
    "kf1",  "kf2",  "kf3",  "kf4",  "kf5",  "kf6",  "kf7",  "kf8",  "kf9",  "kf10", "kf11", "kf12",
    "kf13", "kf14", "kf15", "kf16", "kf17", "kf18", "kf19", "kf20", "kf21", "kf22", "kf23", "kf24",
    "kf25", "kf26", "kf27", "kf28", "kf29", "kf30", "kf31", "kf32", "kf33", "kf34", "kf35", "kf36",
    "kf37", "kf38", "kf39", "kf40", "kf41", "kf42", "kf43", "kf44", "kf45", "kf46", "kf47", "kf48",
    "kf49", "kf50", "kf51", "kf52", "kf53", "kf54", "kf55", "kf56", "kf57", "kf58", "kf59", "kf60"};

}  // namespace

std::optional<Modifiers> XtermModifiers(int parameter) {
  if (parameter < 1 || parameter > 16) return std::nullopt;
  const int bits = parameter - 1;
  return Modifiers{(bits & 1) != 0, (bits & 10) != 0, (bits & 4) != 0};
}

std::uint16_t PcCode(Key key, Modifiers mods) {
  const Codes& c = kCodes[static_cast<std::size_t>(key)];
  if (mods.ctrl) return c.ctrl;
  if (mods.alt) return c.alt;
  if (mods.shift) return c.shift;
  return c.plain;
}

std::optional<Named> CsiFinal(char final) {
  switch (final) {
    case 'A': return Named{Key::kUp, kNone};
    case 'B': return Named{Key::kDown, kNone};
    case 'C': return Named{Key::kRight, kNone};
    case 'D': return Named{Key::kLeft, kNone};
    case 'H': return Named{Key::kHome, kNone};
    case 'F':
    case 'K': return Named{Key::kEnd, kNone};  // K: ANSI-BBS terminals
    case 'V': return Named{Key::kPgUp, kNone};
    case 'U': return Named{Key::kPgDn, kNone};
    case '@': return Named{Key::kIns, kNone};
    case 'P': return Named{Key::kF1, kNone};
    case 'Q': return Named{Key::kF2, kNone};
    case 'R': return Named{Key::kF3, kNone};
    case 'S': return Named{Key::kF4, kNone};
    case 'a': return Named{Key::kUp, kShift};
    case 'b': return Named{Key::kDown, kShift};
    case 'c': return Named{Key::kRight, kShift};
    case 'd': return Named{Key::kLeft, kShift};
    default: return std::nullopt;
  }
}

std::optional<Named> Ss3Final(char final) {
  switch (final) {
    case 'A': return Named{Key::kUp, kNone};
    case 'B': return Named{Key::kDown, kNone};
    case 'C': return Named{Key::kRight, kNone};
    case 'D': return Named{Key::kLeft, kNone};
    case 'H': return Named{Key::kHome, kNone};
    case 'F': return Named{Key::kEnd, kNone};
    case 'P': return Named{Key::kF1, kNone};
    case 'Q': return Named{Key::kF2, kNone};
    case 'R': return Named{Key::kF3, kNone};
    case 'S': return Named{Key::kF4, kNone};
    case 'a': return Named{Key::kUp, kCtrl};
    case 'b': return Named{Key::kDown, kCtrl};
    case 'c': return Named{Key::kRight, kCtrl};
    case 'd': return Named{Key::kLeft, kCtrl};
    default: return std::nullopt;
  }
}

std::optional<Key> TildeNumber(int number) {
  // clang-format off
  switch (number) {
    case 1: case 7: return Key::kHome;  // 1: VT220 Find; 7: rxvt
    case 2: return Key::kIns;
    case 3: return Key::kDel;
    case 4: case 8: return Key::kEnd;   // 4: VT220 Select; 8: rxvt
    case 5: return Key::kPgUp;
    case 6: return Key::kPgDn;
    default: break;
  }
  // clang-format on
  // F1-F5 at 11-15, F6-F10 at 17-21, F11 and F12 at 23 and 24: the gaps
  // are the VT220's.
  if (number >= 11 && number <= 15) return FunctionKey(number - 10);
  if (number >= 17 && number <= 21) return FunctionKey(number - 11);
  if (number == 23 || number == 24) return FunctionKey(number - 12);
  return std::nullopt;
}

std::optional<Key> LinuxConsoleFinal(char final) {
  if (final >= 'A' && final <= 'E') return FunctionKey(final - 'A' + 1);
  return std::nullopt;
}

std::optional<char> KeypadFinal(char final) {
  if (final >= 'p' && final <= 'y') return static_cast<char>('0' + (final - 'p'));
  switch (final) {
    case 'M': return '\r';
    case 'j': return '*';
    case 'k': return '+';
    case 'l': return ',';
    case 'm': return '-';
    case 'n': return '.';
    case 'o': return '/';
    case 'X': return '=';
    default: return std::nullopt;
  }
}

std::optional<std::uint16_t> TerminfoKeyCode(std::string_view capname) {
  for (const CapName& c : kCapNames)
    if (c.name == capname) return c.code;
  if (capname.size() < 3 || capname.substr(0, 2) != "kf") return std::nullopt;
  int n = 0;
  const auto digits = capname.substr(2);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || n > 60) return std::nullopt;
  const int block = (n - 1) / 12, key = (n - 1) % 12 + 1;
  constexpr Modifiers kAlt{false, true, false}, kCtrlShift{true, false, true};
  const Modifiers blocks[] = {kNone, kShift, kCtrl, kCtrlShift, kAlt};
  return PcCode(FunctionKey(key), blocks[block]);
}

std::string_view TerminfoKeyName(std::size_t index) {
  constexpr std::size_t named = sizeof kCapNames / sizeof kCapNames[0];
  if (index < named) return kCapNames[index].name;
  if (index - named < kFunctionCaps) return kFunctionCapNames[index - named];
  return {};
}

}  // namespace tui::keyseq
