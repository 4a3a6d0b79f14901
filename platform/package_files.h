// The package manager's own record of the files it installed (dpkg's
// var/lib/dpkg/info/<package>.list, one path a line), so a program can tell
// that a file of its own belongs to a package: an upgrade replaces such a
// file, and the package's checks report any change made to it.
#pragma once

#include <optional>
#include <string>

namespace platform {

struct PackagedFile {
  std::string package;      // as dpkg names it, without the architecture
  std::string listed_path;  // the path as the package lists it
};

// The installed package that lists `host_path` in the record kept under
// `root` ("/" on a real system): a listed path that, under `root` and with
// its links resolved, is the same path as `host_path` resolved. Paths are
// compared, not files: a hard link elsewhere is a file of its own name.
std::optional<PackagedFile> FindPackagedFile(const std::string& host_path, const std::string& root);

}  // namespace platform
