// Quorvane's name and version as every screen and list shows it: the banner,
// --help and --version, the menu screen and the lists' "Created by" lines.
#pragma once

#include <string>
#include <string_view>

namespace quorvane {

inline constexpr std::string_view kProductLine = "Quorvane 2.0";

// The product line in double quotes, as the lists' footers name it.
inline std::string QuotedProductLine() {
  std::string quoted = "\"";
  quoted.append(kProductLine).append("\"");
  return quoted;
}

}  // namespace quorvane
