// The command-line word that asks for the installation check instead of a
// run, answered before the settings are read.
#pragma once

namespace quorvane {

// True when a word is exactly "--check", at any position (as "AUTO" may be).
bool AskedForCheck(int argc, char** argv);

}  // namespace quorvane
