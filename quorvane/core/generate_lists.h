// One complete generation of FList.txt, TOP10.MSG and TOP10.CLR, and of the
// exports asked for, shared by the unattended run and the menu screen's Go
// command.
#pragma once

#include <string_view>

#include "platform/runtime_error.h"
#include "quorvane/core/export_files.h"
#include "quorvane/core/list_settings.h"

namespace quorvane {

// The lists as `settings` name their inputs and places, and `exports`.
// Throws platform::RunFailure (FileNotFound among them) when an input is
// missing or an output cannot be written; the lists are then as they were.
// UsageStop, before anything is read, when an export would overwrite a list.
void GenerateLists(const ListSettings& settings, const ExportFiles& exports);

// A list run stopped by an input that cannot be opened. Its report is
// "File not found: " and the name on the plain console, exit code 2; the
// host's reason, when known, goes to the plain-language line on stderr.
// Without a full screen given back on the way (the unattended run) the
// screen is cleared first.
class FileNotFound final : public platform::RunFailure {
 public:
  using RunFailure::RunFailure;
  int Report() const override;
};

// Throws FileNotFound for `name`.
[[noreturn]] void StopFileNotFound(std::string_view name, std::string_view reason = {});

}  // namespace quorvane
