#include "platform/file_delete.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos_path.h"
#include "platform/runtime_error.h"

namespace platform {

bool TryDeleteFile(std::string_view dos_name, int* error, std::string* reason) {
  const ResolvedPath resolved = ResolveExisting(dos_name);
  if (resolved.error) {
    *error = resolved.error;
    if (reason) *reason = UnresolvedReason(dos_name, resolved.error);
    return false;
  }
  struct stat st;
  if (::lstat(resolved.host.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    *error = dos_error::kAccessDenied;
    if (reason) *reason = "Is a directory";
    return false;
  }
  if (::unlink(resolved.host.c_str()) != 0) {
    const int err = errno;
    *error = DosErrorFromErrno(err, IoOperation::kDelete);
    if (reason) *reason = std::strerror(err);
    return false;
  }
  *error = 0;
  return true;
}

void DeleteFile(std::string_view dos_name, std::source_location where) {
  int error = 0;
  std::string reason;
  if (!TryDeleteFile(dos_name, &error, &reason)) RunError(error, IoOperation::kDelete, dos_name, reason, where);
}

}  // namespace platform
