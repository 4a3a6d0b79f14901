#include "platform/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>

#include "platform/full_write.h"
#include "platform/host_open.h"
#include "platform/runtime_error.h"

namespace platform {
namespace {
constexpr std::size_t kFlushAt = 1 << 16;

}  // namespace

TextInput::~TextInput() {
  if (fd_ >= 0) ::close(fd_);
}

std::optional<Failure> TextInput::TryOpen(std::string_view dos_name) {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  name_ = std::string(dos_name);
  Result<int> opened = OpenExistingFile(dos_name, O_RDONLY);
  if (!opened.Ok()) return opened.Error();
  fd_ = opened.Value();
  return std::nullopt;
}

void TextInput::Open(std::string_view dos_name, std::source_location where) {
  if (auto failure = TryOpen(dos_name)) RunError(std::move(*failure), where);
}

std::size_t TextInput::Fill(std::uint8_t* buf, std::size_t cap) {
  if (fd_ < 0) RunError(dos_error::kFileNotOpen, IoOperation::kRefuse, name_, "file is not open");
  for (;;) {
    const ssize_t got = ::read(fd_, buf, cap);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) RunError(dos_error::kDiskRead, IoOperation::kRead, name_, std::strerror(errno));
  }
}

void TextInput::Close(std::source_location where) {
  if (fd_ < 0) RunError(dos_error::kFileNotOpen, IoOperation::kRefuse, name_, "file is not open", where);
  ::close(std::exchange(fd_, -1));
}

TextOutput::~TextOutput() noexcept(false) {
  if (fd_ < 0) return;
  if (std::uncaught_exceptions() == 0) {
    Close();
  } else if (batch_ == nullptr) {
    // A stop on its way up: the file keeps what was written to it so far,
    // so the user sees how far the run got. A staged one is its batch's.
    FlushQuietly();
    ::close(fd_);
  }
}

void TextOutput::FlushQuietly() noexcept {
  if (fd_ >= 0) WriteFully(fd_, pending_.data(), pending_.size());
  pending_.clear();
}

std::optional<Failure> TextOutput::TryCreate(std::string_view dos_name) {
  if (fd_ >= 0 && batch_ == nullptr) ::close(fd_);
  fd_ = -1;
  batch_ = nullptr;
  name_ = std::string(dos_name);
  pending_.clear();
  Result<int> opened = CreateFileAnew(dos_name);
  if (!opened.Ok()) return opened.Error();
  fd_ = opened.Value();
  return std::nullopt;
}

void TextOutput::Create(std::string_view dos_name, std::source_location where) {
  if (auto failure = TryCreate(dos_name)) RunError(std::move(*failure), where);
}

void TextOutput::CreateStaged(StagedOutputs& batch, std::string_view dos_name, std::source_location where) {
  if (fd_ >= 0 && batch_ == nullptr) ::close(fd_);
  fd_ = -1;
  batch_ = nullptr;
  name_ = std::string(dos_name);
  pending_.clear();
  const Result<int> slot = batch.Stage(dos_name);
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
  Write(bytes, where);
  Write("\r\n", where);
}

void TextOutput::Flush(std::source_location where) {
  const int err = WriteFully(fd_, pending_.data(), pending_.size());
  pending_.clear();
  if (err != 0)
    RunError(dos_error::kDiskWrite, IoOperation::kWrite, name_, WriteFailureReason(err),
             where);
}

std::optional<Failure> TextOutput::TryClose() {
  if (fd_ < 0) return Failure{dos_error::kFileNotOpen, IoOperation::kRefuse, name_, "file is not open"};
  const int err = WriteFully(fd_, pending_.data(), pending_.size());
  pending_.clear();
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
