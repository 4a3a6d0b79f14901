#include "platform/spool_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/file_copy.h"
#include "platform/full_write.h"
#include "platform/host_path.h"
#include "platform/runtime_error.h"
#include "platform/signal_cleanup.h"

namespace platform {
namespace {

// Text goes to the file in 256 KiB writes, as a TextOutput's: a thousand
// calls for a spool of 250 MB, a quarter MiB held.
constexpr std::size_t kBlockBytes = std::size_t{1} << 18;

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
  pending_.reserve(kBlockBytes * 2);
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

void SpoolFile::AppendTo(int to_fd, std::string_view to_name, std::source_location where) {
  WriteText(where);
  if (auto failure = AppendFileBytes({fd_, shown_}, 0, written_, {to_fd, to_name}))
    RunError(std::move(*failure), where);
  ::close(std::exchange(fd_, -1));
}

}  // namespace platform
