// The program's entry: --help, --version and --settings answered, record
// files shared, the command line read, the run mode chosen and the banner
// shown.
#pragma once

#include <string>
#include <vector>

#include "hobrin/core/settings_block.h"

namespace hobrin {

// Returns the exit code of a complete run; a failure throws
// platform::RunFailure, which main reports.
int Start(const std::vector<std::string>& words, const SettingsBlock& settings);

}  // namespace hobrin
