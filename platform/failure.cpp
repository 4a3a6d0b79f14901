#include "platform/failure.h"

#include <cerrno>
#include <cstring>

namespace platform {

int DosErrorFromErrno(int err, IoOperation op) noexcept {
  switch (op) {
    case IoOperation::kRead: return dos_error::kDiskRead;
    case IoOperation::kWrite:
    case IoOperation::kClose: return dos_error::kDiskWrite;
    default: break;
  }
  switch (err) {
    case ENOENT: return dos_error::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return dos_error::kPathNotFound;
    case EMFILE:
    case ENFILE: return dos_error::kTooManyOpenFiles;
    case ENOSPC:
    case EDQUOT: return dos_error::kDiskWrite;
    default: return dos_error::kAccessDenied;
  }
}

Failure FailureFromErrno(int err, IoOperation op, std::string file, std::string reason) {
  if (reason.empty()) reason = std::strerror(err);
  return {DosErrorFromErrno(err, op), op, std::move(file), std::move(reason), 0};
}

}  // namespace platform
