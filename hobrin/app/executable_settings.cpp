#include "hobrin/app/executable_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

#include "platform/atomic_file.h"
#include "platform/executable_path.h"
#include "platform/file_access.h"
#include "platform/host_path.h"
#include "platform/runtime_error.h"

namespace hobrin {
namespace {

[[noreturn]] void CannotRewrite(const std::string& file, const std::string& reason) {
  platform::RunError(platform::dos_error::kFileNotOpen, platform::IoOperation::kOpen, file, reason);
}

// The failure (kRead) when the file cannot be read whole.
std::optional<platform::Failure> ReadWhole(const std::string& path, std::vector<std::uint8_t>& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return platform::FailureFromErrno(errno, platform::IoOperation::kRead, path);
  std::uint8_t buf[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      auto failure = platform::FailureFromErrno(errno, platform::IoOperation::kRead, path);
      ::close(fd);
      return failure;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), buf, buf + got);
  }
  ::close(fd);
  return std::nullopt;
}

}  // namespace

bool PatchSettingsBlock(std::vector<std::uint8_t>& executable, const SettingsBlock& block) {
  const std::ptrdiff_t at = FindSettingsBlock(executable);
  if (at < 0) return false;
  // The marker found must be the one the running block holds.
  const auto bytes = SettingsBlockBytes(block);
  if (!std::equal(bytes.begin(), bytes.begin() + kMarkerSize, executable.begin() + at)) return false;
  std::copy(bytes.begin(), bytes.end(), executable.begin() + at);
  return true;
}

void WriteSettingsBlock(const SettingsBlock& block) {
  const auto path = platform::ExecutablePath();
  if (!path) CannotRewrite("the program file", "the host does not tell where the program was started from");
  // A read-only program file stays as it is, even where a rename could
  // replace it: the operator made it read-only.
  if (!platform::IsWritable(*path)) CannotRewrite(*path, "the program file is read-only");
  if (!platform::IsWritable(platform::DirectoryOf(*path))) CannotRewrite(*path, "its folder is read-only");
  std::vector<std::uint8_t> executable;
  if (const auto failure = ReadWhole(*path, executable)) CannotRewrite(*path, failure->reason);
  // Read to its end without finding the block: nothing is written.
  if (!PatchSettingsBlock(executable, block))
    platform::RunError(platform::dos_error::kDiskRead, platform::IoOperation::kRead, *path,
                       "the settings block (marker I.D-AREA) is not in the file; the paths are not stored");
  // Whatever step of the replacement failed (writing the copy, fsync, close
  // or the rename), the paths did not reach the program file.
  const auto failure = platform::ReplaceHostFileAtomically(*path, executable);
  if (!failure) return;
  // A step after the rename (syncing the folder) can fail too: then the file
  // already holds the new paths, and the line must not say otherwise.
  std::vector<std::uint8_t> now;
  const bool replaced = !ReadWhole(*path, now) && now == executable;
  platform::RunError(platform::dos_error::kDiskWrite, platform::IoOperation::kReplace, *path,
                     failure->reason + (replaced ? "; the program file holds the new paths, but they may not "
                                                   "outlast a crash"
                                                 : "; the paths are not stored"));
}

}  // namespace hobrin
