#include "platform/file_delete.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_path.h"
#include "platform/host_path.h"
#include "platform/runtime_error.h"

namespace platform {

std::optional<Failure> TryDeleteFile(std::string_view dos_name) {
  const std::string shown(dos_name);
  const ResolvedPath resolved = ResolveExisting(dos_name);
  if (resolved.error)
    return Failure{resolved.error, IoOperation::kDelete, shown, UnresolvedReason(dos_name, resolved.error), 0};
  struct stat st;
  if (::lstat(resolved.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return Failure{dos_error::kAccessDenied, IoOperation::kDelete, shown, "Is a directory", 0};
  if (::unlink(resolved.host.c_str()) != 0) return FailureFromErrno(errno, IoOperation::kDelete, shown);
  return std::nullopt;
}

std::optional<Failure> DeleteRefusal(std::string_view dos_name) {
  const std::string shown(dos_name);
  const ResolvedPath resolved = ResolveExisting(dos_name);
  if (resolved.error)
    return Failure{resolved.error, IoOperation::kDelete, shown, UnresolvedReason(dos_name, resolved.error), 0};
  struct stat st;
  if (::lstat(resolved.host.c_str(), &st) != 0) return FailureFromErrno(errno, IoOperation::kDelete, shown);
  if (S_ISDIR(st.st_mode)) return Failure{dos_error::kAccessDenied, IoOperation::kDelete, shown, "Is a directory", 0};
  // Removing an entry takes write and search leave on its folder, as the
  // effective ids are judged (a read-only mount answers EROFS).
  const std::string folder = DirectoryOf(resolved.host);
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
    return FailureFromErrno(errno, IoOperation::kDelete, shown);
  struct stat dir;
  const uid_t me = ::geteuid();
  if (::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) && me != 0 && st.st_uid != me && dir.st_uid != me)
    return FailureFromErrno(EPERM, IoOperation::kDelete, shown);
  return std::nullopt;
}

void DeleteFile(std::string_view dos_name, std::source_location where) {
  if (auto failure = TryDeleteFile(dos_name)) RunError(std::move(*failure), where);
}

}  // namespace platform
