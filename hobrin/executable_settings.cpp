#include "hobrin/executable_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

bool ReadWhole(const std::string& path, std::vector<std::uint8_t>& bytes, std::string* reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *reason = std::strerror(errno);
    return false;
  }
  std::uint8_t buf[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buf, sizeof buf);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      *reason = std::strerror(errno);
      ::close(fd);
      return false;
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), buf, buf + got);
  }
  ::close(fd);
  return true;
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

void WriteSettingsBlock() {
  const auto path = platform::ExecutablePath();
  if (!path) CannotRewrite("the program file", "the host does not tell where the program was started from");
  // A read-only program file stays as it is, even where a rename could
  // replace it: the operator made it read-only.
  if (!platform::IsWritable(*path)) CannotRewrite(*path, "the program file is read-only");
  if (!platform::IsWritable(platform::DirectoryOf(*path))) CannotRewrite(*path, "its folder is read-only");
  std::vector<std::uint8_t> executable;
  std::string reason;
  if (!ReadWhole(*path, executable, &reason)) CannotRewrite(*path, reason);
  // Read to its end without finding the block: nothing is written.
  if (!PatchSettingsBlock(executable, Settings()))
    platform::RunError(platform::dos_error::kDiskRead, platform::IoOperation::kRead, *path,
                       "the settings block (marker I.D-AREA) is not in the file; the paths are not stored");
  // Whatever step of the replacement failed (writing the copy, fsync, close
  // or the rename), the paths did not reach the program file.
  const platform::ReplaceResult result = platform::ReplaceHostFileAtomically(*path, executable);
  if (result.error == 0) return;
  // A step after the rename (syncing the folder) can fail too: then the file
  // already holds the new paths, and the line must not say otherwise.
  std::vector<std::uint8_t> now;
  std::string unused;
  const bool replaced = ReadWhole(*path, now, &unused) && now == executable;
  platform::RunError(platform::dos_error::kDiskWrite, platform::IoOperation::kReplace, *path,
                     result.reason + (replaced ? "; the program file holds the new paths, but they may not "
                                                 "outlast a crash"
                                               : "; the paths are not stored"));
}

}  // namespace hobrin
