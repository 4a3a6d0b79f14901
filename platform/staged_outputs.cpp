#include "platform/staged_outputs.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <utility>

#include "platform/dos_path.h"
#include "platform/host_path.h"
#include "platform/signal_cleanup.h"

namespace platform {

struct StagedOutputs::Slot {
  std::string shown;   // for messages
  std::string target;  // host path, symbolic links resolved
  std::string temp;    // host path of the new contents until renamed
  std::string backup;  // a second name of the previous target while committing
  int fd = -1;         // the temporary file, open for writing until Finish
  int lock_fd = -1;    // keeps the lock that marks the temporary file as live
  int backup_lock_fd = -1;
  int signal_ticket = -1;  // the temporary file, for a kill by signal
  bool existed = false;
  bool placed = false;  // renamed over its target
};

namespace {

constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::string_view kBackupSuffix = ".old";
constexpr std::size_t kRandomChars = 6;

std::string RandomChars() {
  static std::mt19937 gen{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  std::string s;
  for (std::size_t i = 0; i < kRandomChars; ++i) s += kChars[pick(gen)];
  return s;
}

std::string SideName(const std::string& target, std::string_view suffix) {
  return target + "." + RandomChars() + std::string(suffix);
}

bool IsSideNameOf(const std::string& entry, const std::string& base) {
  const std::size_t len = base.size() + 1 + kRandomChars + kTempSuffix.size();
  if (entry.size() != len || entry.compare(0, base.size(), base) != 0 || entry[base.size()] != '.') return false;
  const std::string_view tail = std::string_view(entry).substr(len - kTempSuffix.size());
  return tail == kTempSuffix || tail == kBackupSuffix;
}

// What a killed run left beside `base` in `dir`. A live run holds a lock on
// each of its files, so those are passed over.
void RemoveLeftovers(const std::string& dir, const std::string& base) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(d))
    if (IsSideNameOf(e->d_name, base)) names.emplace_back(e->d_name);
  ::closedir(d);
  for (const std::string& name : names) {
    std::string path = dir;
    path += '/';
    path += name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    ::close(fd);
  }
}

// The previous file keeps a second name until every rename is done, locked
// as a live run's; none where the host has no hard links (then it cannot be
// put back).
struct SecondName {
  std::string path;
  int lock_fd = -1;
};
SecondName KeepSecondName(const std::string& target) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = SideName(target, kBackupSuffix);
    if (::link(target.c_str(), name.c_str()) == 0) {
      SecondName kept{name, ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
      if (kept.lock_fd >= 0) ::flock(kept.lock_fd, LOCK_SH | LOCK_NB);
      return kept;
    }
    if (errno != EEXIST) break;
  }
  return {};
}

void CloseQuietly(int& fd) noexcept {
  if (fd >= 0) ::close(std::exchange(fd, -1));
}

// Without its folder the name cannot be made: path not found, as for a DOS name.
std::optional<Failure> MissingFolder(const std::string& target, const std::string& shown) {
  if (struct stat folder; ::stat(DirectoryOf(target).c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode))
    return Failure{dos_error::kPathNotFound, IoOperation::kCreate, shown, "its folder does not exist", 0};
  return std::nullopt;
}

// An existing target Stage does not replace.
std::optional<Failure> RefusedTarget(const struct stat& st, const std::string& target, const std::string& shown) {
  if (S_ISDIR(st.st_mode)) return Failure{dos_error::kAccessDenied, IoOperation::kCreate, shown, "Is a directory", 0};
  // Renaming over a device or a pipe would put a plain file in its place
  // (as root, /dev/null itself): only a regular file is replaced.
  if (!S_ISREG(st.st_mode))
    return Failure{dos_error::kAccessDenied, IoOperation::kCreate, shown,
                   target + " is not a regular file (a device, pipe or socket); name a file to be replaced", 0};
  // A file the user made read-only stays refused, as it was before.
  if (::access(target.c_str(), W_OK) != 0) return FailureFromErrno(errno, IoOperation::kCreate, shown);
  return std::nullopt;
}

}  // namespace

StagedOutputs::StagedOutputs() = default;

std::optional<Failure> StagedOutputs::WouldRefuse(std::string_view dos_name) {
  const ResolvedPath resolved = ResolveForCreate(dos_name);
  const std::string shown(dos_name);
  if (resolved.error)
    return Failure{resolved.error, IoOperation::kCreate, shown, UnresolvedReason(dos_name, resolved.error), 0};
  auto refused = WouldRefuseHost(resolved.host);
  if (refused) refused->file = shown;
  return refused;
}

std::optional<Failure> StagedOutputs::WouldRefuseHost(const std::string& host_path) {
  const std::string& shown = host_path;
  std::string target = host_path;
  if (char real[PATH_MAX]; ::realpath(target.c_str(), real) != nullptr) target = real;
  struct stat st;
  if (::stat(target.c_str(), &st) == 0)
    if (auto refused = RefusedTarget(st, target, shown)) return refused;
  if (auto missing = MissingFolder(target, shown)) return missing;
  // The new file is made in the target's folder, then renamed over it.
  const std::string folder = DirectoryOf(target);
  if (::faccessat(AT_FDCWD, folder.empty() ? "." : folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    Failure failure = FailureFromErrno(errno, IoOperation::kCreate, shown);
    failure.reason = "its folder takes no new files (" + failure.reason + ")";
    return failure;
  }
  return std::nullopt;
}

StagedOutputs::~StagedOutputs() { Abandon(); }

Result<int> StagedOutputs::Stage(std::string_view dos_name, mode_t mode_if_new) {
  const ResolvedPath resolved = ResolveForCreate(dos_name);
  const std::string shown(dos_name);
  if (resolved.error)
    return Failure{resolved.error, IoOperation::kCreate, shown, UnresolvedReason(dos_name, resolved.error), 0};
  Result<int> slot = StageHost(resolved.host, mode_if_new);
  if (!slot.Ok()) {
    Failure failure = *slot.Error();
    failure.file = shown;
    return failure;
  }
  slots_[static_cast<std::size_t>(slot.Value())].shown = shown;
  return slot;
}

Result<int> StagedOutputs::StageHost(const std::string& host_path, mode_t mode_if_new) {
  Slot s;
  s.shown = host_path;
  s.target = host_path;
  // Replace what a symbolic link points at, not the link itself.
  if (char real[PATH_MAX]; ::realpath(host_path.c_str(), real) != nullptr) s.target = real;

  mode_t mode = mode_if_new;
  struct stat st;
  if (::stat(s.target.c_str(), &st) == 0) {
    if (auto refused = RefusedTarget(st, s.target, s.shown)) return *refused;
    s.existed = true;
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }

  if (auto missing = MissingFolder(s.target, s.shown)) {
    // The run's one line then tells the fix too; a check gives its own.
    missing->reason += " (create it for the user who runs the lists, or name a file in a folder that exists)";
    return *missing;
  }
  RemoveLeftovers(DirectoryOf(s.target), FileNameOf(s.target));
  {
    // Made and listed for the signal handler in one step.
    const signal_cleanup::HoldSignals hold;
    for (int attempt = 0; s.fd < 0; ++attempt) {
      s.temp = SideName(s.target, kTempSuffix);
      s.fd = ::open(s.temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
      if (s.fd < 0 && (errno != EEXIST || attempt > 100)) return FailureFromErrno(errno, IoOperation::kCreate, s.shown);
    }
    s.signal_ticket = signal_cleanup::Add(s.temp);
  }
  // The lock tells a later run that this file is not a dead run's leftover;
  // the second descriptor keeps it (and so the file) after the first is closed.
  ::flock(s.fd, LOCK_EX | LOCK_NB);
  s.lock_fd = ::fcntl(s.fd, F_DUPFD_CLOEXEC, 0);
  // As root, give the new file the old one's owner; anyone else keeps their own.
  if (s.existed && (st.st_uid != ::geteuid() || st.st_gid != ::getegid())) {
    [[maybe_unused]] const int ignored = ::fchown(s.fd, st.st_uid, st.st_gid);
  }
  // After the owner, which would clear set-id bits.
  if (::fchmod(s.fd, mode) != 0) {
    Failure failure = FailureFromErrno(errno, IoOperation::kCreate, s.shown);
    CloseQuietly(s.fd);
    ::unlink(s.temp.c_str());
    signal_cleanup::Remove(s.signal_ticket);
    CloseQuietly(s.lock_fd);
    return failure;
  }
  slots_.push_back(std::move(s));
  return static_cast<int>(slots_.size() - 1);
}

int StagedOutputs::Descriptor(int slot) const { return slots_.at(static_cast<std::size_t>(slot)).fd; }

std::optional<Failure> StagedOutputs::Finish(int slot) {
  Slot& s = slots_.at(static_cast<std::size_t>(slot));
  if (s.fd < 0) return std::nullopt;
  if (::fsync(s.fd) != 0) {
    const int err = errno;
    CloseQuietly(s.fd);
    return FailureFromErrno(err, IoOperation::kWrite, s.shown);
  }
  if (::close(std::exchange(s.fd, -1)) != 0) return FailureFromErrno(errno, IoOperation::kClose, s.shown);
  return std::nullopt;
}

std::optional<Failure> StagedOutputs::Commit() {
  std::optional<Failure> failure = FinishAll();
  // A signal that arrives while the targets are being replaced is delivered
  // once they all are, or all are put back: never half a batch.
  const signal_cleanup::HoldSignals hold;
  if (!failure) failure = PlaceAll();
  if (!failure) failure = SyncFolders();
  if (failure) {
    RollBack();
  } else {
    for (Slot& s : slots_) {
      s.placed = false;
      s.temp.clear();  // now the target's name
    }
  }
  Abandon();  // removes what is left beside the targets and lets the locks go
  return failure;
}

std::optional<Failure> StagedOutputs::FinishAll() {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (auto failure = Finish(static_cast<int>(i))) return failure;
  return std::nullopt;
}

std::optional<Failure> StagedOutputs::PlaceAll() {
  for (Slot& s : slots_) {
    if (s.existed) {
      SecondName kept = KeepSecondName(s.target);
      s.backup = std::move(kept.path);
      s.backup_lock_fd = kept.lock_fd;
    }
    if (::rename(s.temp.c_str(), s.target.c_str()) != 0) return FailureFromErrno(errno, IoOperation::kReplace, s.shown);
    s.placed = true;
  }
  return std::nullopt;
}

std::optional<Failure> StagedOutputs::SyncFolders() const {
  // The renames last only once the folders are on disk; each folder once,
  // in the order first staged, named by its first output.
  std::vector<std::pair<std::string, std::string>> folders;  // folder, shown
  for (const Slot& s : slots_) {
    const std::string folder = DirectoryOf(s.target);
    bool known = false;
    for (const auto& f : folders) known |= (f.first == folder);
    if (!known) folders.emplace_back(folder, s.shown);
  }
  for (const auto& [folder, shown] : folders) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int err = dir < 0 ? errno : 0;
    if (dir >= 0) {
      // A file system that cannot sync a folder (EINVAL) has nothing to wait for.
      if (::fsync(dir) != 0 && errno != EINVAL) err = errno;
      ::close(dir);
    }
    if (err != 0)
      return Failure{dos_error::kDiskWrite, IoOperation::kWrite, shown,
                     std::string("its folder cannot be synced: ") + std::strerror(err), 0};
  }
  return std::nullopt;
}

void StagedOutputs::RollBack() noexcept {
  // Newest first, so a target staged twice ends as it began.
  for (auto it = slots_.rbegin(); it != slots_.rend(); ++it) {
    Slot& s = *it;
    if (!s.placed) continue;
    if (!s.backup.empty()) {
      // Should this fail, the backup is the only copy left: it stays, as
      // the name is forgotten either way.
      [[maybe_unused]] const int ignored = ::rename(s.backup.c_str(), s.target.c_str());
      s.backup.clear();
    } else if (!s.existed) {
      ::unlink(s.target.c_str());
    }
    s.placed = false;
  }
}

void StagedOutputs::Abandon() noexcept {
  for (Slot& s : slots_) {
    CloseQuietly(s.fd);
    if (!s.placed && !s.temp.empty()) ::unlink(s.temp.c_str());
    if (!s.backup.empty()) ::unlink(s.backup.c_str());
    signal_cleanup::Remove(s.signal_ticket);
    CloseQuietly(s.lock_fd);
    CloseQuietly(s.backup_lock_fd);
  }
  slots_.clear();
}

}  // namespace platform
