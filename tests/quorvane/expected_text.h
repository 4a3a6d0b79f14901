// Expected bytes of the list files, spelt out piece by piece as the file
// formats describe them (n spaces, runs of box characters).
#pragma once

#include <string>

namespace expected {

inline std::string N(char c, std::size_t n) { return std::string(n, c); }
inline std::string Sp(std::size_t n) { return N(' ', n); }
inline const std::string kCrLf = "\r\n";

// The five box lines and two empty lines of an area, from the already
// formatted name (40), level (3), count (5) and KB (4) fields.
inline std::string AreaBox(const std::string& name40, const std::string& level3, const std::string& count5,
                           const std::string& kb4, std::size_t spaces_after_kb = 12) {
  return "\xD5" + N('\xCD', 45) + "\xD1" + N('\xCD', 31) + "\xB8" + kCrLf +  //
         "\xB3"
         "Area:" +
         name40 + "\xB3" + Sp(12) + "Security level:" + level3 + " \xB3" + kCrLf + "\xC6" + N('\xCD', 45) + "\xCF" +
         N('\xCD', 31) + "\xB5" + kCrLf +  //
         "\xB3" + N('\xB0', 4) + N('\xB1', 4) + N('\xB2', 4) + N('\xDB', 4) + Sp(11) + count5 + " files in " + kb4 +
         " KB" + Sp(spaces_after_kb) + N('\xDB', 4) + N('\xB2', 4) + N('\xB1', 4) + N('\xB0', 4) + "\xB3" + kCrLf +
         "\xD4" + N('\xCD', 77) + "\xBE" + kCrLf + kCrLf + kCrLf;
}

inline std::string Footer() { return N('-', 58) + kCrLf + "This file list was created by \"Quorvane 2.0\"" + kCrLf; }

}  // namespace expected
