#include "platform/atomic_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dos_path.h"
#include "platform/runtime_error.h"

namespace platform {
namespace {

ReplaceResult Failure(int err, IoOperation op) { return {DosErrorFromErrno(err, op), std::strerror(err)}; }

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

ReplaceResult ReplaceFileAtomically(std::string_view dos_name, std::span<const std::uint8_t> bytes,
                                    mode_t mode_if_new) {
  const ResolvedPath resolved = ResolveForCreate(dos_name);
  if (resolved.error) return {resolved.error, "No such directory"};
  return ReplaceHostFileAtomically(resolved.host, bytes, mode_if_new);
}

ReplaceResult ReplaceHostFileAtomically(const std::string& host_path, std::span<const std::uint8_t> bytes,
                                        mode_t mode_if_new) {
  std::string target = host_path;
  // Replace what a symbolic link points at, not the link itself.
  if (char real[PATH_MAX]; ::realpath(target.c_str(), real) != nullptr) target = real;

  mode_t mode = mode_if_new;
  bool keep_mode = false;
  struct stat st;
  if (::stat(target.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
    keep_mode = true;
    // A file the user made read-only stays refused, as it was before.
    if (::access(target.c_str(), W_OK) != 0) return Failure(errno, IoOperation::kCreate);
  }

  std::string temp = target + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Failure(errno, IoOperation::kCreate);
  auto abandon = [&](int err, IoOperation op) {
    ::close(fd);
    ::unlink(temp.c_str());
    return Failure(err, op);
  };
  if (keep_mode) {
    if (::fchmod(fd, mode) != 0) return abandon(errno, IoOperation::kCreate);
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, mode & ~mask) != 0) return abandon(errno, IoOperation::kCreate);
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return abandon(put < 0 ? errno : ENOSPC, IoOperation::kWrite);
    done += static_cast<std::size_t>(put);
  }
  if (::fsync(fd) != 0) return abandon(errno, IoOperation::kWrite);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return Failure(err, IoOperation::kClose);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    return Failure(err, IoOperation::kReplace);
  }
  if (const int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace platform
