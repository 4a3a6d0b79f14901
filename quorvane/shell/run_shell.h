// The menu screen: opened, run until Quit, and the terminal given back.
#pragma once

#include "quorvane/core/export_files.h"

namespace quorvane {

// Runs the menu screen until Quit; returns the program's exit code.
// `settings_loaded` is false when FList.cnf could not be opened: without a
// terminal the message then names the missing file as the cause.
// Go writes `exports` with the lists.
int RunInteractiveShell(bool settings_loaded, const ExportFiles& exports = {});

}  // namespace quorvane
