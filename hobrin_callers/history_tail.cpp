/*
 * Reads fixed-size records by number from a file whose size is taken once, in the constructor.
 * Read turns a record number into a byte position and uses pread, so calls share no file offset
 * and may come in any order. Records appended after the constructor ran are not counted, which
 * keeps one run on one fixed set of records.
 */
#include "hobrin_callers/history_tail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/runtime_error.h"

namespace hobrin_callers {
namespace {

constexpr auto kRecordSize = static_cast<std::int64_t>(hobrin::kHistoryRecordSize);

}  // namespace

HistoryTail::HistoryTail(std::string host_path) : name_(std::move(host_path)) {
  fd_ = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) platform::RunError(platform::FailureFromErrno(errno, platform::IoOperation::kOpen, name_));
  struct stat st {};
  if (::fstat(fd_, &st) != 0)
    platform::RunError(platform::FailureFromErrno(errno, platform::IoOperation::kOpen, name_));
  if (!S_ISREG(st.st_mode))
    platform::RunError(platform::dos_error::kAccessDenied, platform::IoOperation::kOpen, name_,
                       "it is not a regular file; name FrontDoor's inbound.his");
  // A file of three records and 40 bytes more gives whole_ 3 and partial_ 40; Read is meant for
  // the whole ones only.
  whole_ = st.st_size / kRecordSize;
  partial_ = st.st_size % kRecordSize;
}

HistoryTail::~HistoryTail() {
  if (fd_ >= 0) ::close(fd_);
}

// The range is not checked: the caller keeps it within 0 and WholeRecords(), as CollectCalls does.
// A count of 0 gives an empty list.
std::vector<RawRecord> HistoryTail::Read(std::int64_t first, std::int64_t count) const {
  std::vector<std::uint8_t> buf(static_cast<std::size_t>(count * kRecordSize));
  std::size_t got = 0;
  while (got < buf.size()) {
    // One pread may return fewer bytes than asked, so both the target and the file position move
    // on by what has arrived.
    const ssize_t n = ::pread(fd_, buf.data() + got, buf.size() - got,
                              static_cast<off_t>(first * kRecordSize) + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) platform::RunError(platform::FailureFromErrno(errno, platform::IoOperation::kRead, name_));
    if (n == 0)
      platform::RunError(platform::dos_error::kDiskRead, platform::IoOperation::kRead, name_,
                         "the file became shorter while it was read; run again");
    got += static_cast<std::size_t>(n);
  }
  std::vector<RawRecord> records(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].number = first + static_cast<std::int64_t>(i);
    std::copy_n(buf.begin() + static_cast<std::ptrdiff_t>(i * hobrin::kHistoryRecordSize), hobrin::kHistoryRecordSize,
                records[i].bytes.begin());
  }
  return records;
}

}  // namespace hobrin_callers
