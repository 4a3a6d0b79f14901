#include "platform/installed_docs.h"

#include <filesystem>
#include <system_error>

#include "common/package_info.h"
#include "platform/executable_path.h"

namespace platform {

std::string InstalledDocument(std::string_view file_name) {
  // A package may be installed under another prefix than the build's, and a
  // prefix may be moved; the program's own place tells which one runs.
  if (const auto exe = ExecutablePath()) {
    namespace fs = std::filesystem;
    const fs::path beside =
        (fs::path(*exe).parent_path() / std::string(common::kDocDirFromBinDir) / std::string(file_name))
            .lexically_normal();
    std::error_code ec;
    if (fs::is_regular_file(beside, ec)) return beside.string();
  }
  return std::string(common::kDocDir) + "/" + std::string(file_name);
}

}  // namespace platform
