#include "platform/file_copy.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/full_write.h"

namespace platform {
namespace {

// What one call asks for: large enough that a copy of hundreds of megabytes
// takes a few hundred calls, small enough that each call stays short.
constexpr std::size_t kCopyStep = std::size_t{1} << 24;
// The buffer of the copy through the program.
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
constexpr int kMaxInterrupts = 1000;

// The kernel's answers that mean "not here": the bytes are then copied
// through the program, from where the kernel stopped.
bool RefusedByKernel(int err) { return err == EXDEV || err == ENOSYS || err == EOPNOTSUPP || err == EINVAL; }

Failure ReadFailure(CopyEnd from, std::string reason) {
  return Failure{dos_error::kDiskRead, IoOperation::kRead, std::string(from.name), std::move(reason)};
}

Failure WriteFailure(CopyEnd to, int result) {
  return Failure{dos_error::kDiskWrite, IoOperation::kWrite, std::string(to.name), WriteFailureReason(result)};
}

Failure EndedEarly(CopyEnd from, std::uint64_t left) {
  return ReadFailure(from, "the file ended " + std::to_string(left) + " bytes early");
}

std::optional<Failure> CopyThroughBuffer(CopyEnd from, off_t offset, std::uint64_t size, CopyEnd to) {
  std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(size, kBufferBytes)));
  for (int interrupts = 0; size > 0;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, buffer.size()));
    const ssize_t got = ::pread(from.fd, buffer.data(), want, offset);
    if (got < 0) {
      if (errno == EINTR && ++interrupts < kMaxInterrupts) continue;
      return ReadFailure(from, std::strerror(errno));
    }
    if (got == 0) return EndedEarly(from, size);
    interrupts = 0;
    if (const int result = WriteFully(to.fd, buffer.data(), static_cast<std::size_t>(got)); result != 0)
      return WriteFailure(to, result);
    offset += got;
    size -= static_cast<std::uint64_t>(got);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Failure> AppendFileBytes(CopyEnd from, off_t from_offset, std::uint64_t size, CopyEnd to) {
  off_t offset = from_offset;
  for (int interrupts = 0; size > 0;) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(size, kCopyStep));
    errno = 0;
    const ssize_t put = ::copy_file_range(from.fd, &offset, to.fd, nullptr, want, 0);
    if (put > 0) {
      size -= static_cast<std::uint64_t>(put);
      interrupts = 0;
      continue;
    }
    if (put == 0) return EndedEarly(from, size);
    if (errno == EINTR && ++interrupts < kMaxInterrupts) continue;
    if (RefusedByKernel(errno)) return CopyThroughBuffer(from, offset, size, to);
    // The kernel cannot tell which end failed; a full disk, a quota or a
    // failing device is the target's far more often.
    return WriteFailure(to, errno == 0 ? -1 : errno);
  }
  return std::nullopt;
}

}  // namespace platform
