// One complete generation of FList.txt, TOP10.MSG and TOP10.CLR, shared by
// the unattended run and the shell's Go command.
#pragma once

#include <functional>
#include <string_view>

namespace quorvane {

void GenerateLists();

// True from the start until the unattended mode is chosen: a missing file
// must then take the full-screen shell down before the message is shown.
bool& ShellActive();
// The shell's normal shutdown, installed by the shell while it runs.
void SetShellShutdown(std::function<void()> shutdown);

// "File not found: " and the name on the plain console, exit code 2. The
// host's reason, when known, goes to the plain-language line on stderr.
[[noreturn]] void StopFileNotFound(std::string_view name, std::string_view reason = {});

}  // namespace quorvane
