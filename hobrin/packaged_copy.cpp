#include "hobrin/packaged_copy.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/executable_path.h"
#include "platform/package_files.h"
#include "platform/runtime_error.h"

namespace hobrin {

std::vector<std::string> PackageRoots() {
  std::vector<std::string> roots = {"/"};
  if (const char* extra = std::getenv(kPackageRootVariable); extra != nullptr && *extra != '\0')
    roots.emplace_back(extra);
  return roots;
}

void RefusePackagedCopy() {
  const auto program = platform::ExecutablePath();
  if (!program) return;  // saving says so, with its own error
  for (const auto& root : PackageRoots()) {
    const auto packaged = platform::FindPackagedFile(*program, root);
    if (!packaged) continue;
    const std::string& path = packaged->listed_path;
    platform::RunError(platform::dos_error::kAccessDenied, platform::IoOperation::kCheck, path,
                       "the package " + packaged->package +
                           " installed it, and an upgrade would replace it and lose the stored paths; "
                           "make the BBS its own copy and configure that: install -m 755 " +
                           path + " /srv/bbs/bin/hobrin, then /srv/bbs/bin/hobrin /C");
  }
}

}  // namespace hobrin
