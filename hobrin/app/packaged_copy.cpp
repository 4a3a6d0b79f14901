/*
 * Stops configuration when the running program is the file the package installed. The path built
 * in and the path of the running program are both resolved through realpath and compared as text,
 * and a match ends in a run-time error whose reason carries the commands for making a separate
 * copy.
 */
#include "hobrin/app/packaged_copy.h"

#include <limits.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/executable_path.h"
#include "platform/runtime_error.h"

#ifndef HOBRIN_PACKAGED_PATH
#define HOBRIN_PACKAGED_PATH ""
#endif
#ifndef HOBRIN_PACKAGE_NAME
#define HOBRIN_PACKAGE_NAME "quorvane-hobrin"
#endif

namespace hobrin {
namespace {

std::optional<std::string> Resolved(const std::string& path) {
  char real[PATH_MAX];
  // realpath fails for a path that does not exist, so a missing file gives nullopt and not its
  // unresolved spelling.
  if (::realpath(path.c_str(), real) == nullptr) return std::nullopt;
  return std::string(real);
}

}  // namespace

const char* PackagedPath() { return HOBRIN_PACKAGED_PATH; }

bool IsPackagedCopy(const std::string& running, const std::string& packaged) {
  if (packaged.empty()) return false;
  const auto installed = Resolved(packaged);
  const auto program = Resolved(running);
  // Both must resolve: two empty optionals compare equal, so without these tests two missing files
  // would count as the same one.
  return installed && program && *installed == *program;
}

void RefusePackagedCopy() {
  const std::string path = PackagedPath();
  const auto program = platform::ExecutablePath();
  if (!program || !IsPackagedCopy(*program, path)) return;  // saving reports a missing path itself
  std::string reason = "the package ";
  reason += HOBRIN_PACKAGE_NAME;
  reason += " installed it, and an upgrade would replace it and lose the stored paths; "
            "make the BBS its own copy and configure that: install -m 755 ";
  reason += path;
  reason += " /srv/bbs/bin/hobrin, then /srv/bbs/bin/hobrin /C";
  platform::RunError(platform::dos_error::kAccessDenied, platform::IoOperation::kRefuse, path, reason);
}

}  // namespace hobrin
