#include "platform/text_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/full_write.h"
#include "platform/host_open.h"
#include "platform/runtime_error.h"

namespace platform {
namespace {
// Output goes to the kernel in 128 KiB writes: few, large copies into the
// page cache for a list of many megabytes, and little held a file, so a
// large board's run takes hardly more memory than a small one's.
constexpr std::size_t kFlushAt = 1 << 17;
// How long a named pipe may give nothing before its reader gives up; a test
// of the wait shortens it (BBS_TEST_PIPE_WAIT_MS).
constexpr int kPipeWaitMs = 30000;
constexpr std::uint64_t kMostPipeBytes = 1024 * 1024;

std::string NotAFileReason(mode_t mode) {
  const char* what = S_ISCHR(mode)    ? "a character device"
                     : S_ISBLK(mode)  ? "a block device"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "not a regular file";
  return std::string("is ") + what + ", not a file (name a regular file or a named pipe)";
}

int PipeWaitMs() {
  if (const char* text = std::getenv("BBS_TEST_PIPE_WAIT_MS"); text && *text) {
    const long ms = std::strtol(text, nullptr, 10);
    if (ms > 0 && ms < kPipeWaitMs) return static_cast<int>(ms);
  }
  return kPipeWaitMs;
}

}  // namespace

TextInput::~TextInput() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<Failure> TextInput::TryOpen(std::string_view dos_name) {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  name_ = std::string(dos_name);
  taken_ = 0;
  limit_ = 0;
  // Not waiting in the open for a named pipe's writer: Fill waits, bounded.
  Result<int> opened = OpenExistingFile(dos_name, O_RDONLY | O_NONBLOCK);
  if (!opened.Ok()) return opened.Error();
  fd_ = opened.Value();
  struct stat st;
  if (::fstat(fd_, &st) == 0 && !S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    // A device or socket is no text file: /dev/zero would be read for ever.
    ::close(std::exchange(fd_, -1));
    return Failure{dos_error::kAccessDenied, IoOperation::kOpen, std::string(dos_name), NotAFileReason(st.st_mode)};
  }
  pipe_ = S_ISFIFO(st.st_mode);
  if (!pipe_) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  // A pipe's writer may never stop: no text file of ours is anywhere near this.
  if (pipe_)
    LimitTo(kMostPipeBytes, "more than 1 MiB (1048576 bytes) came through the named pipe, more than this "
                            "file may be (is its writer stuck in a loop?)");
  return std::nullopt;
}

void TextInput::Open(std::string_view dos_name, std::source_location where) {
  if (auto failure = TryOpen(dos_name)) RunError(std::move(*failure), where);
}

void TextInput::LimitTo(std::uint64_t most_bytes, std::string reason) {
  limit_ = most_bytes;
  limit_reason_ = std::move(reason);
}

std::size_t TextInput::Fill(std::uint8_t* buf, std::size_t cap) {
  if (fd_ < 0) RunError(dos_error::kFileNotOpen, IoOperation::kRefuse, name_, "file is not open");
  // Never more than one byte past the limit: enough to know it was passed.
  if (limit_ != 0) cap = static_cast<std::size_t>(std::min<std::uint64_t>(cap, limit_ + 1 - taken_));
  for (;;) {
    if (pipe_ && !WaitForPipe()) {
      RunError(dos_error::kDiskRead, IoOperation::kRead, name_,
               "nothing came through the named pipe for " + std::to_string(PipeWaitMs() / 1000) +
                   " seconds (is its writer stuck?)");
    }
    const ssize_t got = ::read(fd_, buf, cap);
    if (got >= 0) {
      taken_ += static_cast<std::uint64_t>(got);
      // The byte just past the limit may be the 1Ah that ends the text there.
      if (limit_ != 0 && taken_ > limit_ && buf[got - 1] != 0x1A)
        RunError(dos_error::kAccessDenied, IoOperation::kRead, name_, limit_reason_);
      return static_cast<std::size_t>(got);
    }
    if (errno != EINTR && errno != EAGAIN)
      RunError(dos_error::kDiskRead, IoOperation::kRead, name_, std::strerror(errno));
  }
}

bool TextInput::WaitForPipe() const {
  pollfd p{fd_, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&p, 1, PipeWaitMs());
    if (ready < 0 && errno == EINTR) continue;
    // Bytes, or a writer that has come and gone (the end), or a failure the read will tell.
    return ready != 0;
  }
}

void TextInput::Close(std::source_location where) {
  if (fd_ < 0) RunError(dos_error::kFileNotOpen, IoOperation::kRefuse, name_, "file is not open", where);
  ::close(std::exchange(fd_, -1));
}

TextOutput::~TextOutput() {
  writeback_.reset();  // its call ends before the descriptor goes
  // A staged file's descriptor is its batch's.
  if (fd_ >= 0 && batch_ == nullptr) ::close(fd_);
}

void TextOutput::Reset(std::string_view name) {
  writeback_.reset();
  if (fd_ >= 0 && batch_ == nullptr) ::close(fd_);
  fd_ = -1;
  batch_ = nullptr;
  name_ = std::string(name);
  pending_.clear();
  // Room for a whole block and the text that crosses its end, taken once:
  // grown by doubling, the buffer would leave its smaller rooms behind.
  pending_.reserve(kFlushAt + kFlushAt / 2);
  written_ = 0;
}

std::optional<Failure> TextOutput::TryCreate(std::string_view dos_name) {
  Reset(dos_name);
  Result<int> opened = CreateFileAnew(dos_name);
  if (!opened.Ok()) return opened.Error();
  fd_ = opened.Value();
  return std::nullopt;
}

void TextOutput::Create(std::string_view dos_name, std::source_location where) {
  if (auto failure = TryCreate(dos_name)) RunError(std::move(*failure), where);
}

void TextOutput::CreateStaged(StagedOutputs& batch, std::string_view dos_name, std::source_location where) {
  TakeSlot(batch, dos_name, batch.Stage(dos_name), where);
}

void TextOutput::CreateStagedHost(StagedOutputs& batch, const std::string& host_path, std::source_location where) {
  TakeSlot(batch, host_path, batch.StageHost(host_path), where);
}

void TextOutput::TakeSlot(StagedOutputs& batch, std::string_view name, const Result<int>& slot,
                          std::source_location where) {
  Reset(name);
  if (!slot.Ok()) RunError(*slot.Error(), where);
  batch_ = &batch;
  slot_ = slot.Value();
  fd_ = batch.Descriptor(slot_);
}

void TextOutput::Write(std::string_view bytes, std::source_location where) {
  if (fd_ < 0) RunError(dos_error::kFileNotOpen, IoOperation::kRefuse, name_, "file is not open", where);
  pending_.append(bytes);
  if (pending_.size() >= kFlushAt) Flush(where);
}

void TextOutput::WriteLine(std::string_view bytes, std::source_location where) {
  if (fd_ < 0) RunError(dos_error::kFileNotOpen, IoOperation::kRefuse, name_, "file is not open", where);
  pending_.append(bytes);
  pending_.append(kLineEnd);
  if (pending_.size() >= kFlushAt) Flush(where);
}

void TextOutput::Flush(std::source_location where) {
  const int err = WriteFully(fd_, pending_.data(), pending_.size());
  const off_t before = written_;
  written_ += static_cast<off_t>(pending_.size());
  pending_.clear();
  if (err != 0) RunError(dos_error::kDiskWrite, IoOperation::kWrite, name_, WriteFailureReason(err), where);
  if (batch_ != nullptr && written_ / EarlyWriteback::kEvery != before / EarlyWriteback::kEvery) {
    if (!writeback_) writeback_ = EarlyWriteback::Start(fd_);
    if (writeback_) writeback_->Upto(written_);
  }
}

namespace {

// 0, or the errno of an fsync that failed other than by interruption.
int SyncDescriptor(int fd) {
  for (int interrupted = 0; ::fsync(fd) != 0;)
    if (errno != EINTR || ++interrupted >= 100) return errno;
  return 0;
}

std::string UnsyncedReason(int err) {
  return std::string("what was written cannot be synced to the disk: ") + std::strerror(err);
}

}  // namespace

void TextOutput::Sync(std::source_location where) {
  if (fd_ < 0) RunError(dos_error::kFileNotOpen, IoOperation::kRefuse, name_, "file is not open", where);
  Flush(where);
  if (const int err = SyncDescriptor(fd_); err != 0)
    RunError(dos_error::kDiskWrite, IoOperation::kWrite, name_, UnsyncedReason(err), where);
}

std::optional<Failure> TextOutput::TryCloseSynced() {
  if (fd_ < 0 || batch_ != nullptr) return TryClose();  // a staged file's close syncs it
  const int err = WriteFully(fd_, pending_.data(), pending_.size());
  pending_.clear();
  const int unsynced = err == 0 ? SyncDescriptor(fd_) : 0;
  std::optional<Failure> closed = TryClose();
  if (err != 0) return Failure{dos_error::kDiskWrite, IoOperation::kWrite, name_, WriteFailureReason(err)};
  if (unsynced != 0) return Failure{dos_error::kDiskWrite, IoOperation::kWrite, name_, UnsyncedReason(unsynced)};
  return closed;
}

std::optional<Failure> TextOutput::TryClose() {
  if (fd_ < 0) return Failure{dos_error::kFileNotOpen, IoOperation::kRefuse, name_, "file is not open"};
  const int err = WriteFully(fd_, pending_.data(), pending_.size());
  pending_.clear();
  writeback_.reset();
  if (StagedOutputs* batch = std::exchange(batch_, nullptr)) {
    fd_ = -1;
    std::optional<Failure> failure = batch->Finish(slot_);
    if (err != 0) return Failure{dos_error::kDiskWrite, IoOperation::kWrite, name_, WriteFailureReason(err)};
    if (failure) failure->file = name_;
    return failure;
  }
  const int closed = ::close(std::exchange(fd_, -1));
  const int close_errno = errno;
  if (err != 0) return Failure{dos_error::kDiskWrite, IoOperation::kWrite, name_, WriteFailureReason(err)};
  if (closed != 0) return Failure{dos_error::kDiskWrite, IoOperation::kClose, name_, std::strerror(close_errno)};
  return std::nullopt;
}

void TextOutput::Close(std::source_location where) {
  if (fd_ < 0) RunError(dos_error::kFileNotOpen, IoOperation::kRefuse, name_, "file is not open", where);
  if (auto failure = TryClose()) RunError(std::move(*failure), where);
}

}  // namespace platform
