#include "platform/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>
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

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

void SkipSeparators(std::string_view& rest) {
  while (!rest.empty() && IsSeparator(rest.front())) rest.remove_prefix(1);
}

std::string DriveVariable(char drive) { return std::string("DOSDRIVE_") + common::AsciiUpper(drive); }

// The host directory of a drive letter; nullptr when it is not mapped.
const char* DriveDirectory(char drive) {
  const char* dir = std::getenv(DriveVariable(drive).c_str());
  return dir && *dir ? dir : nullptr;
}

bool StartsWithDrive(std::string_view dos_name) {
  return dos_name.size() >= 2 && dos_name[1] == ':' && IsDriveLetter(dos_name[0]);
}

// Takes the start of a DOS name off `rest`: the host directory the names
// after it are relative to, with a trailing '/' (empty: the current
// directory). Nothing for a drive that is not mapped.
std::optional<std::string> TakeRoot(std::string_view& rest) {
  if (StartsWithDrive(rest)) {
    const char* dir = DriveDirectory(rest[0]);
    if (!dir) return std::nullopt;
    std::string root = dir;
    if (root.back() != '/') root += '/';
    rest.remove_prefix(2);
    SkipSeparators(rest);
    return root;
  }
  if (!rest.empty() && IsSeparator(rest.front())) {
    SkipSeparators(rest);
    return "/";
  }
  return std::string();
}

// The names between the separators; empty ones (doubled separators) dropped.
std::vector<std::string> SplitNames(std::string_view rest) {
  std::vector<std::string> names;
  std::string current;
  for (char c : rest) {
    if (!IsSeparator(c)) {
      current += c;
    } else if (!current.empty()) {
      names.push_back(current);
      current.clear();
    }
  }
  if (!current.empty()) names.push_back(current);
  return names;
}

// The folders a name passes through, from its root. On a drive, "." and ".."
// are taken here, never by the host: the root of a drive has no parent, so
// ".." there stays at the root. Where the walk stops, `stopped` says so in
// host terms, for the sysop to see which host folder lacks what.
class FolderWalk {
 public:
  explicit FolderWalk(std::string root) : on_drive_(!root.empty() && root != "/"), path_(std::move(root)) {}

  // Into the folder `name` means; false when there is none.
  bool Enter(const std::string& name) {
    if (StepOnDrive(name)) return true;
    bool found = false;
    const std::string entry = FindEntry(path_, name, &found);
    if (!found) return Stop("no " + name + " in " + Here());
    if (!IsDirectory(path_ + entry)) return Stop(path_ + entry + " is not a folder");
    parents_.push_back(path_.size());
    path_ += entry + "/";
    return true;
  }

  // The last name, in the folder reached: a file, or one to create.
  ResolvedPath Finish(const std::string& name, bool for_create) {
    if (!path_.empty() && !IsDirectory(path_)) {
      Stop(path_ + " is not a folder");
      return {{}, dos_error::kPathNotFound};
    }
    if (StepOnDrive(name)) return {path_.size() > 1 ? path_.substr(0, path_.size() - 1) : path_, 0};
    bool found = false;
    const std::string entry = FindEntry(path_, name, &found);
    if (!found && !for_create) {
      Stop("no " + name + " in " + Here());
      return {{}, dos_error::kFileNotFound};
    }
    return {path_ + entry, 0};
  }

  const std::string& stopped() const { return stopped_; }

 private:
  // "." or ".." on a drive, taken; false for any other name.
  bool StepOnDrive(const std::string& name) {
    if (!on_drive_ || (name != "." && name != "..")) return false;
    if (name == ".." && !parents_.empty()) {
      path_.resize(parents_.back());
      parents_.pop_back();
    }
    return true;
  }

  // The folder reached; the current one by its host path too, since a
  // script's current folder is not always the one the sysop thinks.
  std::string Here() const {
    if (!path_.empty()) return path_;
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd) == nullptr) return "the current folder";
    const std::string shown = cwd;
    return (shown.ends_with('/') ? shown : shown + "/") + ", the current folder";
  }
  bool Stop(std::string what) {
    stopped_ = std::move(what);
    return false;
  }

  bool on_drive_;
  std::string path_;
  std::vector<std::size_t> parents_;  // length of `path_` before each folder entered
  std::string stopped_;
};

// `stopped`, when given, learns where in the host's tree the walk stopped.
ResolvedPath Resolve(std::string_view dos_name, bool for_create, std::string* stopped = nullptr) {
  // The host would see the name cut at the NUL: another file than the one named.
  const auto stop = [stopped](const char* why, int error) {
    if (stopped) *stopped = why;
    return ResolvedPath{{}, error};
  };
  if (HoldsNul(dos_name)) return stop("the name holds a NUL byte", dos_error::kPathNotFound);
  std::string_view rest = dos_name;
  const std::optional<std::string> root = TakeRoot(rest);
  if (!root) return {{}, dos_error::kPathNotFound};
  const std::vector<std::string> names = SplitNames(rest);
  if (names.empty() && root->empty()) return stop("the name is empty", dos_error::kFileNotFound);
  // A name that ends in a separator names a directory, never a file.
  if (names.empty() || IsSeparator(rest.back()))
    return stop("the name ends as a folder does, with no file name", dos_error::kPathNotFound);
  FolderWalk walk(*root);
  ResolvedPath resolved{{}, dos_error::kPathNotFound};
  std::size_t i = 0;
  while (i + 1 < names.size() && walk.Enter(names[i])) ++i;
  if (i + 1 == names.size()) resolved = walk.Finish(names.back(), for_create);
  if (stopped) *stopped = walk.stopped();
  return resolved;
}

}  // namespace

bool HoldsNul(std::string_view dos_name) { return dos_name.find('\0') != std::string_view::npos; }

void RefuseNulName(std::string_view dos_name, IoOperation op, std::string_view source) {
  if (HoldsNul(dos_name)) RunError(dos_error::kPathNotFound, op, dos_name, std::string(source) + " holds a NUL byte");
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
  if (!StartsWithDrive(dos_name) || DriveDirectory(dos_name[0])) return std::nullopt;
  return common::AsciiUpper(dos_name[0]);
}

std::optional<DriveFault> FaultyDrive(std::string_view dos_name) {
  if (!StartsWithDrive(dos_name)) return std::nullopt;
  const char drive = common::AsciiUpper(dos_name[0]);
  const std::string variable = DriveVariable(drive);
  const char* folder = DriveDirectory(drive);
  if (!folder) return DriveFault{drive, variable, std::string("drive ") + drive + ": is not mapped"};
  if (IsDirectory(folder)) return std::nullopt;
  // Set, but to a folder this host does not have (a typing error, an
  // unmounted disk): every name on the drive fails, whatever the settings say.
  return DriveFault{drive, variable,
                    variable + " names " + folder +
                        (Exists(folder) ? ", which is not a folder" : ", which does not exist")};
}

std::string UnresolvedReason(std::string_view dos_name, int error) {
  // The usual first stumble on a new host: the settings name a DOS drive the
  // environment does not map, or maps wrong, so say which variable fixes it.
  if (const auto fault = FaultyDrive(dos_name))
    return fault->what + " (set " + fault->variable + " to the host directory of drive " + fault->drive + ":)";
  std::string reason = error == dos_error::kFileNotFound ? "No such file" : "No such directory";
  std::string stopped;
  (void)Resolve(dos_name, false, &stopped);
  if (!stopped.empty()) reason += " (" + stopped + ")";
  return reason;
}

}  // namespace platform
