#include "platform/host_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/dos_path.h"
#include "platform/host_path.h"

namespace platform {
namespace {

Failure Unresolved(std::string_view dos_name, int dos_code, IoOperation op) {
  return {dos_code, op, std::string(dos_name), UnresolvedReason(dos_name, dos_code), 0};
}

Result<int> Open(std::string_view dos_name, const std::string& host, int flags, IoOperation op) {
  const int fd = ::open(host.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) return FailureFromErrno(errno, op, std::string(dos_name));
  struct stat st;
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return Failure{dos_error::kAccessDenied, op, std::string(dos_name), "Is a directory", 0};
  }
  return fd;
}

}  // namespace

Result<int> OpenExistingFile(std::string_view dos_name, int flags) {
  const ResolvedPath resolved = ResolveExisting(dos_name);
  if (resolved.error) return Unresolved(dos_name, resolved.error, IoOperation::kOpen);
  return Open(dos_name, resolved.host, flags, IoOperation::kOpen);
}

std::optional<Failure> ReadWriteRefusal(std::string_view dos_name) {
  const ResolvedPath resolved = ResolveExisting(dos_name);
  if (resolved.error) return std::nullopt;
  // The effective ids, as open(2) would judge them; no descriptor is made.
  if (::faccessat(AT_FDCWD, resolved.host.c_str(), R_OK | W_OK, AT_EACCESS) == 0) return std::nullopt;
  Failure failure = FailureFromErrno(errno, IoOperation::kOpen, std::string(dos_name));
  failure.reason = "cannot be opened for reading and writing (" + failure.reason + ")";
  return failure;
}

std::optional<Failure> CreateRefusal(std::string_view dos_name) {
  const ResolvedPath resolved = ResolveForCreate(dos_name);
  if (resolved.error) return Unresolved(dos_name, resolved.error, IoOperation::kCreate);
  struct stat st;
  const bool exists = ::stat(resolved.host.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode))
    return Failure{dos_error::kAccessDenied, IoOperation::kCreate, std::string(dos_name), "Is a directory", 0};
  // An existing file is emptied in place; a new one needs its folder's leave.
  const std::string target = exists ? resolved.host : DirectoryOf(resolved.host);
  if (::faccessat(AT_FDCWD, target.c_str(), exists ? W_OK : W_OK | X_OK, AT_EACCESS) == 0) return std::nullopt;
  return FailureFromErrno(errno, IoOperation::kCreate, std::string(dos_name));
}

Result<int> CreateFileAnew(std::string_view dos_name) {
  const ResolvedPath resolved = ResolveForCreate(dos_name);
  if (resolved.error) return Unresolved(dos_name, resolved.error, IoOperation::kCreate);
  return Open(dos_name, resolved.host, O_WRONLY | O_CREAT | O_TRUNC, IoOperation::kCreate);
}

}  // namespace platform
