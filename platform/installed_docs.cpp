#include "platform/installed_docs.h"

#include <filesystem>
#include <system_error>

#include "common/package_info.h"
#include "platform/executable_path.h"

namespace platform {

std::optional<std::string> InstalledDocument(std::string_view file_name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // A package may be installed under another prefix than the build's, and a
  // prefix may be moved; the program's own place tells which one runs.
  if (const auto exe = ExecutablePath()) {
    const fs::path beside =
        (fs::path(*exe).parent_path() / std::string(common::kDocDirFromBinDir) / std::string(file_name))
            .lexically_normal();
    if (fs::is_regular_file(beside, ec)) return beside.string();
  }
  // A copy made elsewhere (a BBS's own hobrin) reads the package's.
  const fs::path built = fs::path(std::string(common::kDocDir)) / std::string(file_name);
  if (fs::is_regular_file(built, ec)) return built.string();
  return std::nullopt;
}

std::string DocumentMention(std::string_view file_name) {
  if (auto path = InstalledDocument(file_name)) return *path;
  return "not on this host (" + std::string(file_name) + ", installed with the package's documentation)";
}

}  // namespace platform
