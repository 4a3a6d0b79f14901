// Running a built program as an unprivileged user from a test run as root:
// root may open any file for writing, so a refusal the host makes to a BBS's
// own user can only be seen by such a user. The scratch tree is given to
// nobody (65534), and the program started through setpriv(1).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace testsupport {

inline constexpr const char* kSetpriv = "/usr/bin/setpriv";
inline constexpr unsigned kNobody = 65534;

// Whether the test must stand in an unprivileged user, and can.
inline bool RunningAsRoot() { return ::geteuid() == 0; }
inline bool CanRunAsNobody() { return std::filesystem::exists(kSetpriv); }

// Everything under `root`, `root` included, owned by `uid` (links themselves).
inline void GiveTo(const std::filesystem::path& root, unsigned uid) {
  std::error_code ec;
  [[maybe_unused]] int ignored = ::lchown(root.c_str(), uid, uid);
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    ignored = ::lchown(it->path().c_str(), uid, uid);
}
inline void GiveToNobody(const std::filesystem::path& root) { GiveTo(root, kNobody); }

// `args` (program first) as run by `uid`, without supplementary groups.
inline std::vector<std::string> AsUser(std::vector<std::string> args, unsigned uid) {
  const std::string id = std::to_string(uid);
  std::vector<std::string> prefixed = {kSetpriv, "--reuid=" + id, "--regid=" + id, "--clear-groups", "--"};
  prefixed.insert(prefixed.end(), args.begin(), args.end());
  return prefixed;
}
inline std::vector<std::string> AsNobody(std::vector<std::string> args) { return AsUser(std::move(args), kNobody); }

}  // namespace testsupport
