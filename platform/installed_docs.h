// Where the package's documentation is for the program that runs: beside
// its own installation (prefix/bin/program and prefix/share/doc/package),
// wherever that was installed, else where the build meant it to go.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The host path of the named document (setup.md, say).
std::string InstalledDocument(std::string_view file_name);

}  // namespace platform
