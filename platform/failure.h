// A failed host operation, as our programs report it: the DOS error number
// (the report's code), the operation (the first half of the report's
// address), the file as the program named it, the host's words for what went
// wrong, and the source line of the failing call (the second half).
//
// One value for every layer: a function that hands a failure back returns
// std::optional<Failure> (or a Result), and one that stops the run throws it
// inside a RunFailure (runtime_error.h), which main reports.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace platform {

enum class IoOperation : unsigned {
  kOpen = 1,
  kCreate = 2,
  kRead = 3,
  kWrite = 4,
  kSeek = 5,
  kClose = 6,
  kDelete = 7,
  kReadNumber = 8,
  kLock = 9,
  kReplace = 10,
  kRefuse = 11,  // a check refused to go on ("refused"): a file not open, a name or copy not allowed
};

// DOS error numbers our programs report.
namespace dos_error {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kDiskRead = 100;
inline constexpr int kDiskWrite = 101;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kInvalidNumber = 106;
}  // namespace dos_error

struct Failure {
  int error = 0;  // DOS error number
  IoOperation operation = IoOperation::kRefuse;
  std::string file;    // as the program formed it, DOS style (or a host path)
  std::string reason;  // the host's words for it
  unsigned line = 0;   // source line of the call that failed; set where the run stops
};

// Errno to DOS error number for the given operation.
int DosErrorFromErrno(int err, IoOperation op) noexcept;
// The failure errno `err` means for `op` on `file`, in the host's words
// unless `reason` says otherwise.
Failure FailureFromErrno(int err, IoOperation op, std::string file, std::string reason = {});

// A value, or the failure that kept it from being made.
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}              // NOLINT: a value is a success
  Result(Failure failure) : failure_(std::move(failure)) {}  // NOLINT: and a failure is not
  bool Ok() const noexcept { return !failure_.has_value(); }
  T& Value() { return *value_; }
  const T& Value() const { return *value_; }
  // Present when !Ok().
  const std::optional<Failure>& Error() const noexcept { return failure_; }

 private:
  std::optional<T> value_;
  std::optional<Failure> failure_;
};

}  // namespace platform
