#include "platform/host_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos_path.h"
#include "platform/runtime_error.h"

namespace platform {
namespace {

OpenedFile Unresolved(std::string_view dos_name, int dos_code) {
  return {-1, dos_code, UnresolvedReason(dos_name, dos_code)};
}

OpenedFile Open(const std::string& host, int flags, IoOperation op) {
  const int fd = ::open(host.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int err = errno;
    return {-1, DosErrorFromErrno(err, op), std::strerror(err)};
  }
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return {-1, dos_error::kAccessDenied, "Is a directory"};
  }
  return {fd, 0, {}};
}

}  // namespace

OpenedFile OpenExistingFile(std::string_view dos_name, int flags) {
  const ResolvedPath resolved = ResolveExisting(dos_name);
  if (resolved.error) return Unresolved(dos_name, resolved.error);
  return Open(resolved.host, flags, IoOperation::kOpen);
}

OpenedFile CreateFileAnew(std::string_view dos_name) {
  const ResolvedPath resolved = ResolveForCreate(dos_name);
  if (resolved.error) return Unresolved(dos_name, resolved.error);
  return Open(resolved.host, O_WRONLY | O_CREAT | O_TRUNC, IoOperation::kCreate);
}

}  // namespace platform
