#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/full_write.h"
#include "platform/host_open.h"
#include "platform/runtime_error.h"
#include "platform/text_transfer.h"

namespace platform {
namespace {
// Sequential reads in 128 KiB, as cat reads: half the calls of 64 KiB for
// the same bytes, and one buffer a file.
constexpr std::size_t kReadAhead = 1 << 17;
constexpr int kInterruptRetries = 100;

}  // namespace

RecordFile::RecordFile(RecordFile&& other) noexcept { *this = std::move(other); }

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    name_ = std::move(other.name_);
    record_size_ = other.record_size_;
    position_ = other.position_;
    length_ = other.length_;
    buffer_ = std::move(other.buffer_);
    buffer_size_ = std::exchange(other.buffer_size_, 0);
    straddle_ = std::move(other.straddle_);
    buffer_start_ = other.buffer_start_;
  }
  return *this;
}

RecordFile::~RecordFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<Failure> RecordFile::TryOpen(std::string_view dos_name, std::size_t record_size) {
  return TryOpenWith(dos_name, record_size, O_RDWR);
}

std::optional<Failure> RecordFile::TryOpenReadOnly(std::string_view dos_name, std::size_t record_size) {
  // A named pipe would hold the open until a writer came.
  return TryOpenWith(dos_name, record_size, O_RDONLY | O_NONBLOCK);
}

std::optional<Failure> RecordFile::TryOpenWith(std::string_view dos_name, std::size_t record_size, int flags) {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  name_ = std::string(dos_name);
  record_size_ = record_size;
  position_ = 0;
  length_ = -1;
  DropBuffer();
  Result<int> opened = OpenExistingFile(dos_name, flags);
  if (!opened.Ok()) return opened.Error();
  fd_ = opened.Value();
  return std::nullopt;
}

void RecordFile::Open(std::string_view dos_name, std::size_t record_size, std::source_location where) {
  if (auto failure = TryOpen(dos_name, record_size)) RunError(std::move(*failure), where);
}

void RecordFile::OpenReadOnly(std::string_view dos_name, std::size_t record_size, std::source_location where) {
  if (auto failure = TryOpenReadOnly(dos_name, record_size)) RunError(std::move(*failure), where);
}

void RecordFile::RequireOpen(std::source_location where) const {
  if (fd_ < 0) RunError(dos_error::kFileNotOpen, IoOperation::kRefuse, name_, "file is not open", where);
}

void RecordFile::DropBuffer() {
  buffer_size_ = 0;
  buffer_start_ = position_;
}

std::int64_t RecordFile::ByteSize(std::source_location where) {
  RequireOpen(where);
  struct stat st;
  if (::fstat(fd_, &st) != 0) RunError(dos_error::kDiskRead, IoOperation::kRead, name_, std::strerror(errno), where);
  return st.st_size;
}

bool RecordFile::Eof(std::source_location where) {
  RequireOpen(where);
  if (length_ < 0) length_ = ByteSize(where);
  return position_ >= length_;
}

void RecordFile::Read(std::span<std::uint8_t> record, std::source_location where) {
  RequireOpen(where);
  std::size_t done = 0;
  while (done < record.size()) {
    const std::int64_t in_buffer = buffer_start_ + static_cast<std::int64_t>(buffer_size_) - position_;
    if (in_buffer > 0 && position_ >= buffer_start_) {
      const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(in_buffer), record.size() - done);
      std::memcpy(record.data() + done, buffer_.get() + (position_ - buffer_start_), n);
      done += n;
      position_ += static_cast<std::int64_t>(n);
      continue;
    }
    // Allocated once a file and never zeroed: every byte read is read over.
    if (!buffer_) buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(kReadAhead);
    buffer_size_ = 0;
    buffer_start_ = position_;
    ssize_t got;
    int interrupted = 0;
    do {
      got = ::pread(fd_, buffer_.get(), kReadAhead, position_);
    } while (got < 0 && errno == EINTR && ++interrupted < kInterruptRetries);
    if (got <= 0) {
      if (got < 0) RunError(dos_error::kDiskRead, IoOperation::kRead, name_, std::strerror(errno), where);
      struct stat st {};
      const std::string hint = ::fstat(fd_, &st) == 0 ? TextTransferHint(fd_, st.st_size, record_size_) : "";
      RunError(dos_error::kDiskRead, IoOperation::kRead, name_, "record cut short by the end of the file" + hint,
               where);
    }
    buffer_size_ = static_cast<std::size_t>(got);
  }
}

std::span<const std::uint8_t> RecordFile::ReadView(std::size_t size, std::source_location where) {
  RequireOpen(where);
  const std::int64_t in_buffer = buffer_start_ + static_cast<std::int64_t>(buffer_size_) - position_;
  if (position_ >= buffer_start_ && in_buffer >= static_cast<std::int64_t>(size)) {
    const std::uint8_t* p = buffer_.get() + (position_ - buffer_start_);
    position_ += static_cast<std::int64_t>(size);
    return {p, size};
  }
  straddle_.resize(size);
  Read(straddle_, where);
  return straddle_;
}

std::optional<Failure> RecordFile::TryWrite(std::span<const std::uint8_t> record) {
  if (fd_ < 0) return Failure{dos_error::kDiskWrite, IoOperation::kWrite, name_, "file is not open", 0};
  DropBuffer();
  length_ = -1;
  std::size_t done = 0;
  if (const int err = WriteFullyAt(fd_, record.data(), record.size(), static_cast<off_t>(position_), &done); err != 0) {
    // A write that takes nothing leaves errno as it was: it says nothing.
    const std::string cause = err < 0 ? "the host took no bytes (disk full)" : std::strerror(err);
    return Failure{dos_error::kDiskWrite, IoOperation::kWrite, name_,
                   done == 0
                       ? cause
                       : cause + " after " + std::to_string(done) + " of " + std::to_string(record.size()) + " bytes",
                   0};
  }
  position_ += static_cast<std::int64_t>(done);
  return std::nullopt;
}

void RecordFile::Write(std::span<const std::uint8_t> record, std::source_location where) {
  RequireOpen(where);
  if (auto failure = TryWrite(record)) RunError(std::move(*failure), where);
}

std::optional<Failure> RecordFile::TryTruncate(std::int64_t byte_length) {
  if (fd_ < 0) return Failure{dos_error::kDiskWrite, IoOperation::kWrite, name_, "file is not open", 0};
  DropBuffer();
  length_ = -1;
  int interrupted = 0;
  while (::ftruncate(fd_, byte_length) != 0) {
    if (errno == EINTR && ++interrupted < kInterruptRetries) continue;
    return FailureFromErrno(errno, IoOperation::kWrite, name_);
  }
  return std::nullopt;
}

std::optional<Failure> RecordFile::TrySync() {
  if (fd_ < 0) return Failure{dos_error::kDiskWrite, IoOperation::kWrite, name_, "file is not open", 0};
  int interrupted = 0;
  while (::fsync(fd_) != 0) {
    if (errno == EINTR && ++interrupted < kInterruptRetries) continue;
    return Failure{dos_error::kDiskWrite, IoOperation::kWrite, name_,
                   std::string("what was written cannot be synced to the disk: ") + std::strerror(errno), 0};
  }
  return std::nullopt;
}

void RecordFile::Sync(std::source_location where) {
  RequireOpen(where);
  if (auto failure = TrySync()) RunError(std::move(*failure), where);
}

void RecordFile::Seek(std::int64_t record_index, std::source_location where) {
  RequireOpen(where);
  if (record_index < 0)
    RunError(dos_error::kDiskRead, IoOperation::kSeek, name_, "record number before the start of the file", where);
  position_ = record_index * static_cast<std::int64_t>(record_size_);
  if (position_ < buffer_start_ || position_ > buffer_start_ + static_cast<std::int64_t>(buffer_size_)) DropBuffer();
}

void RecordFile::Close(std::source_location where) {
  RequireOpen(where);
  const int fd = std::exchange(fd_, -1);
  DropBuffer();
  if (::close(fd) != 0) RunError(dos_error::kDiskWrite, IoOperation::kClose, name_, std::strerror(errno), where);
}

}  // namespace platform
