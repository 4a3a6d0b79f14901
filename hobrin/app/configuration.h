// Configuration mode: the operator types the FrontDoor and BBS directories
// and they are stored in the settings block inside the executable.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "hobrin/core/settings_block.h"
#include "platform/finding.h"

namespace hobrin {

// The most characters a stored directory holds (the settings' String[255]).
inline constexpr std::size_t kStoredPathChars = 255;

// Whether a typed path names a host directory from its root ("/srv/fd").
inline bool IsHostPath(std::string_view path) { return !path.empty() && path.front() == '/'; }

// The path to store for what the operator typed: the fallback when nothing
// was typed, blanks removed, a closing backslash, letters a-z upper-cased. A
// host path keeps its letter case and closes with '/' unless it already ends
// with a separator. The result may be longer than a stored directory holds;
// configuration refuses such a path rather than cut it.
std::string CleanPath(std::string_view typed, std::string_view fallback);

// What configuration stores for a typed answer (`cut`: the reader dropped
// characters of it): the cleaned path, or nothing when it would not fit the
// setting whole.
std::optional<std::string> StorablePath(std::string_view typed, bool cut, std::string_view fallback);

// What a run will not find under the stored folders, each as a warning
// naming the fix: a folder that does not exist (or whose drive is not
// mapped here), inbound.his or lastcall.fd missing from the FrontDoor
// folder, status.dat from the BBS folder.
platform::Findings StoredFolderFindings(const SettingsBlock& settings);

// Asks for both paths and stores them in `settings` (the loaded block), then shows what was stored and warns
// of what StoredFolderFindings finds (the paths stay stored); the run ends
// after it. Throws platform::RunFailure when the program file cannot be
// changed.
void RunConfiguration(SettingsBlock settings);

}  // namespace hobrin
