// The interactive menu application.
#pragma once

namespace quorvane {

// Runs the menu screen until Quit; returns the program's exit code.
// `settings_loaded` is false when FList.cnf could not be opened: without a
// terminal the message then names the missing file as the cause.
int RunInteractiveShell(bool settings_loaded);

}  // namespace quorvane
