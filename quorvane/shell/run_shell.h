// The menu screen: opened, run until Quit, and the terminal given back.
#pragma once

#include <optional>
#include <string>

#include "platform/failure.h"
#include "quorvane/core/export_files.h"
#include "quorvane/core/list_settings.h"

namespace quorvane {

// Runs the menu screen until Quit; returns the program's exit code.
// `settings_unread` is why FList.cnf could not be opened, when it could not:
// without a terminal the message then names that as the cause (a missing
// file, or one that is there but cannot be opened, and why).
// Configure shows and changes `settings` (all zero when unread); Go writes
// the lists as they name them, and `exports`.
int RunInteractiveShell(const std::optional<platform::Failure>& settings_unread, ListSettings& settings,
                        const ExportFiles& exports);

}  // namespace quorvane
