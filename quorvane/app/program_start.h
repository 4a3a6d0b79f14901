// Quorvane's start: --help and --version answered first; then read the
// settings, and run unattended ("AUTO" or "auto" on the command line) or open
// the menu screen. It sits above both the list generation and the menu
// screen, so neither needs to know of the other.
#pragma once

namespace quorvane {

// Returns the program's exit code; a failure throws platform::RunFailure
// (quorvane::FileNotFound among them), which main reports.
int RunQuorvane(int argc, char** argv);

}  // namespace quorvane
