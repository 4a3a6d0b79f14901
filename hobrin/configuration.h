// Configuration mode: the operator types the FrontDoor and BBS directories
// and they are stored in the settings block inside the executable.
#pragma once

#include <string>
#include <string_view>

namespace hobrin {

// The path to store for what the operator typed: the fallback when nothing
// was typed, blanks removed, a closing backslash, letters a-z upper-cased.
std::string CleanPath(std::string_view typed, std::string_view fallback);

// Asks for both paths and stores them; the run ends after it. Throws
// platform::RunFailure when the program file cannot be changed.
void RunConfiguration();

}  // namespace hobrin
