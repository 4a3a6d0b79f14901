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

LockProbe ProbeLock(int fd) {
  LockProbe probe;
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) {
    probe.reason = std::strerror(errno);
    return probe;
  }
  struct flock fl = WholeFile(F_RDLCK);
  if (::fcntl(own, F_OFD_SETLK, &fl) == 0) {
    probe.free = true;
    fl = WholeFile(F_UNLCK);
    ::fcntl(own, F_OFD_SETLK, &fl);
  } else {
    const int err = errno;
    probe.held = err == EAGAIN || err == EACCES;
    probe.reason = probe.held ? "another run holds its lock now" : std::strerror(err);
  }
  ::close(own);
  return probe;
}

FileLock::~FileLock() { Unlock(); }

std::optional<Failure> FileLock::TryLock(int fd, std::string_view dos_name, std::chrono::milliseconds wait) {
  const auto refused = [dos_name](std::string reason) {
    return Failure{dos_error::kAccessDenied, IoOperation::kLock, std::string(dos_name), std::move(reason), 0};
  };
  Unlock();
  // Our own descriptor of the same open file: the lock is held and let go
  // through it, so closing `fd` (and the host handing its number to another
  // file) can never make Unlock touch a file it did not lock.
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return refused(std::strerror(errno));
  // The wait is the sum of the pauses slept, not a reading of the clock: a
  // clock that stands still (a test's faked time, say) must not make it endless.
  std::chrono::milliseconds waited{0};
  auto pause = std::chrono::milliseconds(1);
  for (;;) {
    struct flock fl = WholeFile(F_WRLCK);
    if (::fcntl(own, F_OFD_SETLK, &fl) == 0) {
      fd_ = own;
      return std::nullopt;
    }
    const int err = errno;
    if (err != EAGAIN && err != EACCES && err != EINTR) {
      ::close(own);
      return refused(std::strerror(err));
    }
    if (waited >= wait) {
      ::close(own);
      return refused("still locked by another run after " + std::to_string(wait.count() / 1000) + " s");
    }
    std::this_thread::sleep_for(pause);
    waited += pause;
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

void FileLock::Lock(int fd, std::string_view dos_name, std::chrono::milliseconds wait, std::source_location where) {
  if (auto failure = TryLock(fd, dos_name, wait)) RunError(std::move(*failure), where);
}

void FileLock::Unlock() {
  if (fd_ < 0) return;
  struct flock fl = WholeFile(F_UNLCK);
  ::fcntl(fd_, F_OFD_SETLK, &fl);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace platform
