// A host path split at its last '/': the folder it is in and its own name.
// Plain string work, no file system call: the file need not exist yet.
#pragma once

#include <string>

namespace platform {

// "." for a bare name, "/" for a file in the root.
std::string DirectoryOf(const std::string& path);
// The part after the last '/', the whole path when there is none.
std::string FileNameOf(const std::string& path);

}  // namespace platform
