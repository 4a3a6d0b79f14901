// Replacing a file that holds a user's settings without ever leaving a
// half-written one: write beside it, fsync, rename over it, fsync the folder
// (see staged_outputs.h). Every failure of these steps is handed back, and
// none leaves a file beside the target; the old file stays as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "platform/failure.h"

namespace platform {

// `dos_name` is resolved like any created file (an existing file of another
// letter case is the one replaced; a symbolic link is followed). The new file
// keeps the old one's permissions, or takes `mode_if_new` under the umask.
std::optional<Failure> ReplaceFileAtomically(std::string_view dos_name, std::span<const std::uint8_t> bytes,
                                             mode_t mode_if_new = 0666);
// The same for a host path (a program's own executable, say).
std::optional<Failure> ReplaceHostFileAtomically(const std::string& host_path, std::span<const std::uint8_t> bytes,
                                                 mode_t mode_if_new = 0666);

}  // namespace platform
