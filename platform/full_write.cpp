#include "platform/full_write.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// offset < 0: at the descriptor's position.
int WriteAll(int fd, const void* data, std::size_t size, off_t offset, std::size_t* written) {
  constexpr int kMaxInterrupts = 1000;
  const char* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  int interrupts = 0;
  int result = 0;
  while (done < size) {
    errno = 0;
    const ssize_t put = offset < 0 ? ::write(fd, bytes + done, size - done)
                                   : ::pwrite(fd, bytes + done, size - done, offset + static_cast<off_t>(done));
    if (put > 0) {
      done += static_cast<std::size_t>(put);
      interrupts = 0;
      continue;
    }
    if (put < 0 && errno == EINTR && ++interrupts < kMaxInterrupts) continue;
    result = put == 0 || errno == 0 ? -1 : errno;
    break;
  }
  if (written != nullptr) *written = done;
  return result;
}

}  // namespace

int WriteFully(int fd, const void* data, std::size_t size) { return WriteAll(fd, data, size, -1, nullptr); }

int WriteFullyAt(int fd, const void* data, std::size_t size, off_t offset, std::size_t* written) {
  return WriteAll(fd, data, size, offset, written);
}

const char* WriteFailureReason(int result) { return result < 0 ? "disk full" : std::strerror(result); }

}  // namespace platform
