#include "platform/file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/runtime_error.h"

namespace platform {
namespace {

struct flock WholeFile(short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;  // to the end, however long the file grows
  return fl;
}

}  // namespace

FileLock::~FileLock() { Unlock(); }

bool FileLock::TryLock(int fd, std::chrono::milliseconds wait, std::string* reason) {
  Unlock();
  // Our own descriptor of the same open file: the lock is held and let go
  // through it, so closing `fd` (and the host handing its number to another
  // file) can never make Unlock touch a file it did not lock.
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) {
    if (reason) *reason = std::strerror(errno);
    return false;
  }
  // The wait is the sum of the pauses slept, not a reading of the clock: a
  // clock that stands still (a test's faked time, say) must not make it endless.
  std::chrono::milliseconds waited{0};
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    struct flock fl = WholeFile(F_WRLCK);
    if (::fcntl(own, F_OFD_SETLK, &fl) == 0) {
      fd_ = own;
      return true;
    }
    const int err = errno;
    if (err != EAGAIN && err != EACCES && err != EINTR) {
      if (reason) *reason = std::strerror(err);
      ::close(own);
      return false;
    }
    if (waited >= wait) {
      if (reason) *reason = "still locked by another run after " + std::to_string(wait.count() / 1000) + " s";
      ::close(own);
      return false;
    }
    std::this_thread::sleep_for(pause);
    waited += pause;
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

void FileLock::Lock(int fd, std::string_view dos_name, std::chrono::milliseconds wait, std::source_location where) {
  std::string reason;
  if (!TryLock(fd, wait, &reason)) RunError(dos_error::kAccessDenied, IoOperation::kLock, dos_name, reason, where);
}

void FileLock::Unlock() {
  if (fd_ < 0) return;
  struct flock fl = WholeFile(F_UNLCK);
  ::fcntl(fd_, F_OFD_SETLK, &fl);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
