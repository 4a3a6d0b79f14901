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

bool TextInput::TryOpen(std::string_view dos_name, int* error, std::string* reason) {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  name_ = std::string(dos_name);
  OpenedFile opened = OpenExistingFile(dos_name, O_RDONLY);
  *error = opened.error;
  if (reason) *reason = std::move(opened.reason);
  if (opened.fd < 0) return false;
  fd_ = opened.fd;
  return true;
}

void TextInput::Open(std::string_view dos_name, std::source_location where) {
  int error = 0;
  std::string reason;
  if (!TryOpen(dos_name, &error, &reason)) RunError(error, IoOperation::kOpen, dos_name, reason, where);
}

std::size_t TextInput::Fill(std::uint8_t* buf, std::size_t cap) {
  if (fd_ < 0) RunError(dos_error::kFileNotOpen, IoOperation::kCheck, name_, "file is not open");
  for (;;) {
    const ssize_t got = ::read(fd_, buf, cap);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) RunError(dos_error::kDiskRead, IoOperation::kRead, name_, std::strerror(errno));
  }
}

void TextInput::Close(std::source_location where) {
  if (fd_ < 0) RunError(dos_error::kFileNotOpen, IoOperation::kCheck, name_, "file is not open", where);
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

void TextOutput::FlushQuietly() {
  if (fd_ >= 0) WriteFully(fd_, pending_.data(), pending_.size());
  pending_.clear();
}

bool TextOutput::TryCreate(std::string_view dos_name, int* error, std::string* reason) {
  if (fd_ >= 0 && batch_ == nullptr) ::close(fd_);
  fd_ = -1;
  batch_ = nullptr;
  name_ = std::string(dos_name);
  pending_.clear();
  OpenedFile opened = CreateFileAnew(dos_name);
  *error = opened.error;
  if (reason) *reason = std::move(opened.reason);
  if (opened.fd < 0) return false;
  fd_ = opened.fd;
  return true;
}

void TextOutput::Create(std::string_view dos_name, std::source_location where) {
  int error = 0;
  std::string reason;
  if (!TryCreate(dos_name, &error, &reason)) RunError(error, IoOperation::kCreate, dos_name, reason, where);
}

void TextOutput::CreateStaged(StagedOutputs& batch, std::string_view dos_name, std::source_location where) {
  if (fd_ >= 0 && batch_ == nullptr) ::close(fd_);
  fd_ = -1;
  batch_ = nullptr;
  name_ = std::string(dos_name);
  pending_.clear();
  StageFailure failure;
  const int slot = batch.Stage(dos_name, &failure);
  if (slot < 0) RunError(failure.error, failure.operation, name_, failure.reason, where);
  batch_ = &batch;
  slot_ = slot;
  fd_ = batch.Descriptor(slot);
}

void TextOutput::Write(std::string_view bytes, std::source_location where) {
  if (fd_ < 0) RunError(dos_error::kFileNotOpen, IoOperation::kCheck, name_, "file is not open", where);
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

void TextOutput::Close(std::source_location where) {
  if (fd_ < 0) RunError(dos_error::kFileNotOpen, IoOperation::kCheck, name_, "file is not open", where);
  Flush(where);
  if (StagedOutputs* batch = std::exchange(batch_, nullptr)) {
    fd_ = -1;
    const StageFailure failure = batch->Finish(slot_);
    if (failure) RunError(failure.error, failure.operation, name_, failure.reason, where);
    return;
  }
  if (::close(std::exchange(fd_, -1)) != 0)
    RunError(dos_error::kDiskWrite, IoOperation::kClose, name_, std::strerror(errno), where);
}

}  // namespace platform
