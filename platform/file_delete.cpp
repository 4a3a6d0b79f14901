#include "platform/file_delete.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_path.h"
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

void DeleteFile(std::string_view dos_name, std::source_location where) {
  if (auto failure = TryDeleteFile(dos_name)) RunError(std::move(*failure), where);
}

}  // namespace platform
