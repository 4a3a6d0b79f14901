// Where the running program was loaded from, for a program that keeps its
// settings inside its own executable.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The host path of the running executable, symbolic links resolved; nothing
// when the host cannot tell.
std::optional<std::string> ExecutablePath();

}  // namespace platform
