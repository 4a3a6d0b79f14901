#include "platform/package_files.h"

#include <limits.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/host_path.h"

namespace platform {
namespace {

std::optional<std::string> Resolved(const std::string& path) {
  char real[PATH_MAX];
  if (::realpath(path.c_str(), real) == nullptr) return std::nullopt;
  return std::string(real);
}

// "quorvane-hobrin:amd64.list" -> "quorvane-hobrin".
std::string PackageOf(const std::filesystem::path& list) {
  std::string name = list.stem().string();
  if (const auto colon = name.find(':'); colon != std::string::npos) name.resize(colon);
  return name;
}

}  // namespace

std::optional<PackagedFile> FindPackagedFile(const std::string& host_path, const std::string& root) {
  const auto target = Resolved(host_path);
  if (!target) return std::nullopt;
  const std::string name = "/" + FileNameOf(*target);
  std::string prefix = root;
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();

  std::error_code ec;
  std::filesystem::directory_iterator it(prefix + "/var/lib/dpkg/info", ec);
  // No dpkg database here (or none we may read): nothing is listed.
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::filesystem::path& list = it->path();
    if (list.extension() != ".list") continue;
    std::ifstream in(list);
    std::string line;
    while (std::getline(in, line)) {
      // Only a path of the same file name can be the same path; the rest of
      // a large database is passed over without asking the host.
      if (!line.ends_with(name)) continue;
      const auto listed = Resolved(prefix + line);
      if (listed && *listed == *target) return PackagedFile{PackageOf(list), line};
    }
  }
  return std::nullopt;
}

}  // namespace platform
