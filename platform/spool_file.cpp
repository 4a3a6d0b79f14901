#include "platform/spool_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/full_write.h"
#include "platform/host_path.h"
#include "platform/runtime_error.h"
#include "platform/signal_cleanup.h"

namespace platform {
namespace {

// Text goes to the file in 256 KiB writes, as a TextOutput's: a thousand
// calls for a spool of 250 MB. The buffer holds a block and the text that
// crosses its end, and carries the copy at the end too: no more memory
// for a board of a million files than for one of a thousand.
constexpr std::size_t kBlockBytes = std::size_t{1} << 18;
constexpr std::size_t kBufferBytes = 2 * kBlockBytes;
constexpr int kMaxInterrupts = 1000;

// The answers of a file system (or an old kernel) that makes no unnamed files.
bool NoUnnamedFiles(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL; }

// Named as a staged output's temporary file: should a kill -9 come between
// the create and the unlink, the next run's staging removes it.
int OpenNamedAndRemove(const std::string& beside) {
  std::string name = beside + ".XXXXXX.tmp";
  const signal_cleanup::HoldSignals hold;
  const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
  if (fd >= 0) ::unlink(name.c_str());
  return fd;
}

int OpenUnnamed(const std::string& beside) {
  const int fd = ::open(DirectoryOf(beside).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || !NoUnnamedFiles(errno)) return fd;
  return OpenNamedAndRemove(beside);
}

}  // namespace

SpoolFile::SpoolFile(const std::string& beside, std::string shown, std::source_location where)
    : fd_(OpenUnnamed(beside)), shown_(std::move(shown)) {
  if (fd_ < 0) RunError(FailureFromErrno(errno, IoOperation::kCreate, shown_), where);
  pending_.reserve(kBufferBytes);
}

SpoolFile::~SpoolFile() {
  if (fd_ >= 0) ::close(fd_);
}

void SpoolFile::WriteIfFull(std::source_location where) {
  if (pending_.size() >= kBlockBytes) WriteText(where);
}

void SpoolFile::WriteText(std::source_location where) {
  if (fd_ < 0) RunError(dos_error::kFileNotOpen, IoOperation::kRefuse, shown_, "the spool is spent", where);
  const int result = WriteFully(fd_, pending_.data(), pending_.size());
  if (result != 0) RunError(dos_error::kDiskWrite, IoOperation::kWrite, shown_, WriteFailureReason(result), where);
  written_ += pending_.size();
  pending_.clear();
}

// Read back into the buffer and written on: measured on ext4, cheaper in
// the kernel's time than copy_file_range, whose page-by-page splicing cost
// a tenth more of the page's run.
void SpoolFile::AppendTo(int to_fd, std::string_view to_name, EarlyWriteback* head_start, std::source_location where) {
  WriteText(where);
  pending_.resize(pending_.capacity());
  const off_t base = head_start != nullptr ? ::lseek(to_fd, 0, SEEK_CUR) : 0;
  off_t offset = 0;
  for (int interrupts = 0; static_cast<std::uint64_t>(offset) < written_;) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(written_ - static_cast<std::uint64_t>(offset), kBufferBytes));
    const ssize_t got = ::pread(fd_, pending_.data(), want, offset);
    if (got < 0 && errno == EINTR && ++interrupts < kMaxInterrupts) continue;
    if (got <= 0)
      RunError(dos_error::kDiskRead, IoOperation::kRead, shown_,
               got < 0 ? std::strerror(errno) : "the file ended before its last bytes", where);
    interrupts = 0;
    if (const int result = WriteFully(to_fd, pending_.data(), static_cast<std::size_t>(got)); result != 0)
      RunError(dos_error::kDiskWrite, IoOperation::kWrite, std::string(to_name), WriteFailureReason(result), where);
    if (head_start != nullptr && base >= 0 &&
        (offset + got) / EarlyWriteback::kEvery != offset / EarlyWriteback::kEvery)
      head_start->Upto(base + offset + got);
    offset += got;
  }
  pending_.clear();
  ::close(std::exchange(fd_, -1));
}

}  // namespace platform
