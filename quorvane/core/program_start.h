// Quorvane's start: read the settings, then run unattended ("AUTO" or
// "auto" on the command line) or open the menu application.
#pragma once

namespace quorvane {

void ShowBanner();
// Returns the program's exit code.
int RunQuorvane(int argc, char** argv);

}  // namespace quorvane
