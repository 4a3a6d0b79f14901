/*
 * Syncs the folder that holds a file, so that its directory entry reaches the disk; the file's own
 * bytes are not synced here. The name is resolved as for creation, so the file need not exist, but
 * its folder must.
 */
#include "platform/file_sync.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/dos_path.h"
#include "platform/host_path.h"
#include "platform/runtime_error.h"

namespace platform {

std::optional<Failure> TrySyncFolderOf(std::string_view dos_name) {
  const std::string shown(dos_name);
  const ResolvedPath resolved = ResolveForCreate(dos_name);
  if (resolved.error)
    return Failure{resolved.error, IoOperation::kWrite, shown, UnresolvedReason(dos_name, resolved.error), 0};
  const std::string folder = DirectoryOf(resolved.host);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  int err = dir < 0 ? errno : 0;
  if (dir >= 0) {
    // EINVAL, the answer for a descriptor that does not support syncing, counts as success. Other
    // errors are saved before close can change errno.
    if (::fsync(dir) != 0 && errno != EINVAL) err = errno;
    ::close(dir);
  }
  if (err == 0) return std::nullopt;
  return Failure{dos_error::kDiskWrite, IoOperation::kWrite, shown,
                 std::string("its folder cannot be synced: ") + std::strerror(err), 0};
}

void SyncFolderOf(std::string_view dos_name, std::source_location where) {
  if (auto failure = TrySyncFolderOf(dos_name)) RunError(std::move(*failure), where);
}

}  // namespace platform
