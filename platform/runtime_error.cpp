#include "platform/runtime_error.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "common/escaped_text.h"

namespace platform {
namespace {

std::string& NameStorage() {
  static std::string name = "program";
  return name;
}
const char* Verb(IoOperation op) {
  switch (op) {
    case IoOperation::kOpen: return "cannot open";
    case IoOperation::kCreate: return "cannot create";
    case IoOperation::kRead: return "cannot read";
    case IoOperation::kWrite: return "cannot write";
    case IoOperation::kSeek: return "cannot position in";
    case IoOperation::kClose: return "cannot close";
    case IoOperation::kDelete: return "cannot delete";
    case IoOperation::kReadNumber: return "invalid number in";
    case IoOperation::kLock: return "cannot lock";
    case IoOperation::kReplace: return "cannot replace";
    case IoOperation::kRefuse: return "refused";
  }
  return "failed on";
}

}  // namespace

void SetProgramName(std::string_view name) { NameStorage() = std::string(name); }
const std::string& ProgramName() { return NameStorage(); }

std::string FormatRuntimeErrorReport(int code, IoOperation op, unsigned line, bool on_terminal) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Runtime error %03d at %04X:%04X.%s", code & 0xFFFF,
                static_cast<unsigned>(op) & 0xFFFF, line & 0xFFFF, on_terminal ? "\r\n" : "\n");
  return buf;
}

std::string FormatErrorExplanation(const Failure& failure) {
  // The file name may come from a damaged record: shown, never obeyed.
  std::string s = ProgramName() + ": " + Verb(failure.operation) + " " + common::EscapeControlBytes(failure.file);
  if (!failure.reason.empty()) s += ": " + common::EscapeControlBytes(failure.reason);
  return s;
}

void ExplainFailure(IoOperation op, std::string_view file, std::string_view reason) {
  const Failure failure{0, op, std::string(file), std::string(reason), 0};
  const std::string explanation = FormatErrorExplanation(failure) + "\n";
  std::fflush(stderr);
  std::fwrite(explanation.data(), 1, explanation.size(), stderr);
  std::fflush(stderr);
}

void RunError(int code, IoOperation op, std::string_view file, std::string_view reason, std::source_location where) {
  throw RunFailure(Failure{code, op, std::string(file), std::string(reason), where.line()});
}

void RunError(Failure failure, std::source_location where) {
  failure.line = where.line();
  throw RunFailure(std::move(failure));
}

int RunFailure::Report() const {
  std::fflush(stdout);
  // Ended like every other line of the console: LF in a log, CR LF on a
  // terminal, as the program's other output is.
  const std::string report =
      FormatRuntimeErrorReport(failure_.error, failure_.operation, failure_.line, ::isatty(STDOUT_FILENO) == 1);
  std::fwrite(report.data(), 1, report.size(), stdout);
  std::fflush(stdout);
  ExplainFailure(failure_.operation, failure_.file, failure_.reason);
  return failure_.error;
}

}  // namespace platform
