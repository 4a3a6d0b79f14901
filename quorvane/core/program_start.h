// Quorvane's start: --help and --version answered first; then read the
// settings, and run unattended ("AUTO" or "auto" on the command line) or open
// the menu application.
#pragma once

#include <string_view>

namespace quorvane {

inline constexpr std::string_view kProductLine = "Quorvane 2.0";

void ShowBanner();
// Returns the program's exit code.
int RunQuorvane(int argc, char** argv);

}  // namespace quorvane
