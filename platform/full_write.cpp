#include "platform/full_write.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

int WriteFully(int fd, const void* data, std::size_t size) {
  constexpr int kMaxInterrupts = 1000;
  const char* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  int interrupts = 0;
  while (done < size) {
    errno = 0;
    const ssize_t put = ::write(fd, bytes + done, size - done);
    if (put > 0) {
      done += static_cast<std::size_t>(put);
      interrupts = 0;
      continue;
    }
    if (put < 0 && errno == EINTR && ++interrupts < kMaxInterrupts) continue;
    return put == 0 || errno == 0 ? -1 : errno;
  }
  return 0;
}

const char* WriteFailureReason(int result) { return result < 0 ? "disk full" : std::strerror(result); }

}  // namespace platform
