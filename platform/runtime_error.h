// The run-time error report: the one way a program of ours stops on a failed
// file operation. The failure is found deep inside and travels up as a
// RunFailure to the one catch in each program's main; on the way the
// destructors close the files and remove the staged outputs of the stopped
// run. The catch writes "Runtime error NNN at XXXX:XXXX." on standard output,
// then one plain-language line on standard error, and returns NNN as the
// exit code.
//
// XXXX:XXXX names the failing call: the first half is the operation (see
// IoOperation), the second the source line of the call, both in hex.
#pragma once

#include <exception>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace platform {

// A run stopped by `failure`. Report() writes what the user sees and gives
// the exit code; a stop with a report of its own (Quorvane's "File not
// found: ") overrides it.
class RunFailure : public std::exception {
 public:
  explicit RunFailure(Failure failure) : failure_(std::move(failure)) {}
  const Failure& failure() const noexcept { return failure_; }
  const char* what() const noexcept override { return "run-time error"; }

  // The report on standard output and the line on standard error; returns
  // the exit code.
  virtual int Report() const;

  // A full screen passed on the way up gave itself back (it catches the stop,
  // closes and throws it on): the report lands on the plain console, which
  // is not to be cleared again.
  void NoteScreenGivenBack() noexcept { screen_given_back_ = true; }
  bool ScreenGivenBack() const noexcept { return screen_given_back_; }

 private:
  Failure failure_;
  bool screen_given_back_ = false;
};

// Name used on the standard-error line ("quorvane: ...").
void SetProgramName(std::string_view name);
const std::string& ProgramName();

// Stops the run: throws RunFailure with the failure and the caller's line.
[[noreturn]] void RunError(int code, IoOperation op, std::string_view file, std::string_view reason,
                           std::source_location where = std::source_location::current());
[[noreturn]] void RunError(Failure failure, std::source_location where = std::source_location::current());

// The plain-language line alone, for a stop that has its own report (the
// "File not found: " of a list run): "<program>: <verb> <file>: <reason>",
// control bytes of the file and the reason escaped.
void ExplainFailure(IoOperation op, std::string_view file, std::string_view reason);

// The texts, for tests and for the man page's examples. The report ends with
// CR LF on a terminal and with LF elsewhere (a pipe, a log file).
std::string FormatRuntimeErrorReport(int code, IoOperation op, unsigned line, bool on_terminal);
std::string FormatErrorExplanation(const Failure& failure);

}  // namespace platform
