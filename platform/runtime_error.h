// The run-time error report: the one way a program of ours stops on a failed
// file operation. It prints "Runtime error NNN at XXXX:XXXX." on standard
// output and exits with NNN, then one plain-language line on standard error.
//
// XXXX:XXXX names the failing call: the first half is the operation (see
// IoOperation), the second the source line of the call, both in hex.
#pragma once

#include <functional>
#include <source_location>
#include <string>
#include <string_view>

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
  kCheck = 11,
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

struct RunErrorInfo {
  int code;
  IoOperation operation;
  std::string file;    // as the program formed it, DOS style
  std::string reason;  // the host's words for it
  unsigned line;
};

// Name used on the standard-error line ("quorvane: ...").
void SetProgramName(std::string_view name);
const std::string& ProgramName();

// The one way a program's early stop gives the screen back: called once,
// before the run-time error report or a program's own stop message is
// written, so that it lands on the plain screen. A full-screen program sets
// it while its screen is up. Returns whether a hook was set and ran.
void SetBeforeExitHook(std::function<void()> hook);
bool RunBeforeExitHook();

[[noreturn]] void RunError(int code, IoOperation op, std::string_view file, std::string_view reason,
                           std::source_location where = std::source_location::current());

// The plain-language line alone, for a stop that has its own report (the
// "File not found: " of a list run): "<program>: <verb> <file>: <reason>",
// control bytes of the file and the reason escaped.
void ExplainFailure(IoOperation op, std::string_view file, std::string_view reason);

// The texts, for tests and for the man page's examples. The report ends with
// CR LF on a terminal and with LF elsewhere (a pipe, a log file).
std::string FormatRuntimeErrorReport(int code, IoOperation op, unsigned line, bool on_terminal);
std::string FormatErrorExplanation(const RunErrorInfo& info);

// Errno to DOS error number for the given operation.
int DosErrorFromErrno(int err, IoOperation op);

}  // namespace platform
