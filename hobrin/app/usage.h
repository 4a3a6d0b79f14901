// What Hobrin tells about itself without running: its usage, its version and
// the settings stored in this copy.
#pragma once

#include <optional>
#include <string>

#include "hobrin/app/command_line.h"
#include "hobrin/core/settings_block.h"

namespace hobrin {

std::string UsageText();
std::string VersionText();
// The stored directories and drop-file name, CP437 with control bytes
// escaped (the block may be damaged).
std::string SettingsText(const SettingsBlock& settings);
// The program file they are stored in, a host path.
std::string ProgramFileLine(const std::optional<std::string>& executable);

// Writes the answer on standard output; returns the exit code (0).
int AnswerInfoRequest(InfoRequest request, const SettingsBlock& settings);

}  // namespace hobrin
