// Where the package's documentation is for the program that runs: beside
// its own installation (prefix/bin/program and prefix/share/doc/package,
// also a build tree's bin and its staged documents), wherever that was
// installed, else where the build meant it to go.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The host path of the named document (setup.md, say), when it is there.
std::optional<std::string> InstalledDocument(std::string_view file_name);

// For a help text: the document's path, or that this host lacks it (a copy
// of a program without its package, or a host that leaves documents out).
std::string DocumentMention(std::string_view file_name);

}  // namespace platform
