#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "common/ascii_case.h"
#include "platform/runtime_error.h"

namespace platform {
namespace {

// A..Z in either case, whatever the locale: a CP437 letter is no drive.
bool IsDriveLetter(char c) {
  const char upper = common::AsciiUpper(c);
  return upper >= 'A' && upper <= 'Z';
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (common::AsciiUpper(a[i]) != common::AsciiUpper(b[i])) return false;
  return true;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The entry of `dir` that `name` means: the exact name when it exists, else
// the first case-insensitive match in sorted order (so the choice is stable).
std::string FindEntry(const std::string& dir, const std::string& name, bool* found) {
  const std::string prefix = dir.empty() ? "" : dir;
  const std::string exact = prefix + name;
  if (name == "." || name == ".." || Exists(exact.empty() ? "." : exact)) {
    *found = true;
    return name;
  }
  *found = false;
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return name;
  std::string best;
  while (const dirent* e = ::readdir(d)) {
    std::string_view entry = e->d_name;
    if (SameIgnoringCase(entry, name) && (best.empty() || entry < best)) best = std::string(entry);
  }
  ::closedir(d);
  if (best.empty()) return name;
  *found = true;
  return best;
}

ResolvedPath Resolve(std::string_view dos_name, bool for_create) {
  // The host would see the name cut at the NUL: another file than the one named.
  if (HoldsNul(dos_name)) return {{}, dos_error::kPathNotFound};
  std::string root;  // host directory the remaining names are relative to, with a trailing '/'
  std::string_view rest = dos_name;
  if (rest.size() >= 2 && rest[1] == ':' && IsDriveLetter(rest[0])) {
    const char drive = common::AsciiUpper(rest[0]);
    const std::string var = std::string("DOSDRIVE_") + drive;
    const char* dir = std::getenv(var.c_str());
    if (!dir || !*dir) return {{}, dos_error::kPathNotFound};
    root = dir;
    if (root.back() != '/') root += '/';
    rest.remove_prefix(2);
    while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.remove_prefix(1);
  } else if (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) {
    root = "/";
    while (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.remove_prefix(1);
  }

  std::vector<std::string> names;
  std::string current;
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      if (!current.empty()) names.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  const bool ends_with_separator = current.empty();
  if (!current.empty()) names.push_back(current);
  if (names.empty() || ends_with_separator) {
    // A name that ends in a separator names a directory, never a file.
    return {{}, names.empty() && root.empty() ? dos_error::kFileNotFound : dos_error::kPathNotFound};
  }

  // On a drive, "." and ".." are taken here, never by the host: the root of
  // a drive has no parent, so ".." there stays at the root.
  const bool on_drive = !root.empty() && root != "/";
  std::vector<std::size_t> parents;  // length of `path` before each folder entered
  std::string path = root;
  const auto step_on_drive = [&](const std::string& name) {
    if (!on_drive || (name != "." && name != "..")) return false;
    if (name == ".." && !parents.empty()) {
      path.resize(parents.back());
      parents.pop_back();
    }
    return true;
  };
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    if (step_on_drive(names[i])) continue;
    bool found = false;
    const std::string entry = FindEntry(path, names[i], &found);
    if (!found || !IsDirectory(path + entry)) return {{}, dos_error::kPathNotFound};
    parents.push_back(path.size());
    path += entry + "/";
  }
  if (!path.empty() && !IsDirectory(path)) return {{}, dos_error::kPathNotFound};
  if (step_on_drive(names.back())) return {path.size() > 1 ? path.substr(0, path.size() - 1) : path, 0};
  bool found = false;
  const std::string entry = FindEntry(path, names.back(), &found);
  if (!found && !for_create) return {{}, dos_error::kFileNotFound};
  return {path + entry, 0};
}

}  // namespace

bool HoldsNul(std::string_view dos_name) { return dos_name.find('\0') != std::string_view::npos; }

void RefuseNulName(std::string_view dos_name, IoOperation op, std::string_view source) {
  if (HoldsNul(dos_name))
    RunError(dos_error::kPathNotFound, op, dos_name, std::string(source) + " holds a NUL byte");
}

ResolvedPath ResolveExisting(std::string_view dos_name) { return Resolve(dos_name, false); }
ResolvedPath ResolveForCreate(std::string_view dos_name) { return Resolve(dos_name, true); }

std::vector<std::string> SameNameIgnoringCase(const std::string& host_path) {
  const std::size_t slash = host_path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : host_path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? host_path : host_path.substr(slash + 1);
  std::vector<std::string> names;
  DIR* d = ::opendir(folder.c_str());
  if (!d) return names;
  while (const dirent* e = ::readdir(d))
    if (SameIgnoringCase(e->d_name, name)) names.emplace_back(e->d_name);
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<char> UnmappedDrive(std::string_view dos_name) {
  if (dos_name.size() < 2 || dos_name[1] != ':' || !IsDriveLetter(dos_name[0])) return std::nullopt;
  const char drive = common::AsciiUpper(dos_name[0]);
  const std::string var = std::string("DOSDRIVE_") + drive;
  const char* dir = std::getenv(var.c_str());
  if (dir && *dir) return std::nullopt;
  return drive;
}

std::string UnresolvedReason(std::string_view dos_name, int error) {
  // The usual first stumble on a new host: the settings name a DOS drive the
  // environment does not map, so say which variable fixes it.
  if (const auto drive = UnmappedDrive(dos_name))
    return std::string("drive ") + *drive + ": is not mapped (set DOSDRIVE_" + *drive +
           " to the host directory of drive " + *drive + ":)";
  return error == dos_error::kFileNotFound ? "No such file" : "No such directory";
}

}  // namespace platform
