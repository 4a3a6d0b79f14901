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

std::string NotAFileReason(mode_t mode) {
  const char* what = S_ISCHR(mode) ? "a character device" : S_ISBLK(mode) ? "a block device"
                     : S_ISSOCK(mode) ? "a socket" : "not a regular file";
  return std::string("is ") + what + ", not a file (name a regular file or a named pipe)";
}

OpenedFile Open(const std::string& host, int flags, IoOperation op) {
  const int fd = ::open(host.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int err = errno;
    return {-1, DosErrorFromErrno(err, op), std::strerror(err)};
  }
  struct stat st;
  if (::fstat(fd, &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      ::close(fd);
      return {-1, dos_error::kAccessDenied, "Is a directory"};
    }
    // A device or socket is no file of the BBS: /dev/zero would be read for ever.
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
      ::close(fd);
      return {-1, dos_error::kAccessDenied, NotAFileReason(st.st_mode)};
    }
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
