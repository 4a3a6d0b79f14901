// ASCII letter case, whatever the locale: DOS names, hot letters, run-mode
// letters and zone names compare a..z as A..Z and leave every other byte
// (CP437 letters included) as it is.
#pragma once

#include <string>
#include <string_view>

namespace common {

constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string AsciiUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = AsciiUpper(c);
  return upper;
}

}  // namespace common
