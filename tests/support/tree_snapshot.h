// Every file and folder under a directory with its bytes, so a test can say
// "nothing was created, changed or removed" in one comparison.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace testsupport {

// Relative path to contents ("<dir>" for a folder).
using TreeSnapshot = std::map<std::string, std::string>;
TreeSnapshot SnapshotTree(const std::filesystem::path& root);

}  // namespace testsupport
