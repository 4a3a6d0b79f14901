// One complete generation of FList.txt, TOP10.MSG and TOP10.CLR, shared by
// the unattended run and the shell's Go command.
#pragma once

#include <string_view>

namespace quorvane {

void GenerateLists();

// "File not found: " and the name on the plain console, exit code 2. The
// host's reason, when known, goes to the plain-language line on stderr. A
// full-screen program is taken down first through the host's before-exit
// hook; without one (the unattended run) the screen is cleared.
[[noreturn]] void StopFileNotFound(std::string_view name, std::string_view reason = {});

}  // namespace quorvane
