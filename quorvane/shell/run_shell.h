// The interactive menu application.
#pragma once

namespace quorvane {

// Runs the menu screen until Quit; returns the program's exit code.
int RunInteractiveShell();

}  // namespace quorvane
