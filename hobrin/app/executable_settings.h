// Storing the settings block in the program's own executable.
#pragma once

#include <cstdint>
#include <vector>

#include "hobrin/core/settings_block.h"

namespace hobrin {

// Puts `block` over the block found by its marker in `executable`; false
// (nothing changed) when the marker is not there.
bool PatchSettingsBlock(std::vector<std::uint8_t>& executable, const SettingsBlock& block);

// Writes `block` into the running executable. A running
// executable cannot be opened for writing here, so a patched copy is written
// beside it and renamed over it, keeping its permissions and length: a failure
// part way leaves the old one whole. Every failure throws
// platform::RunFailure (the run-time error report): 103 when the executable
// cannot be read or replaced (read-only, or its directory read-only), 100
// when the marker is not found, 101 when the copy cannot be written whole,
// synced, closed or renamed.
void WriteSettingsBlock(const SettingsBlock& block);

}  // namespace hobrin
