#include "platform/runtime_error.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/escaped_text.h"

namespace platform {
namespace {

std::string& NameStorage() {
  static std::string name = "program";
  return name;
}
std::function<void()>& HookStorage() {
  static std::function<void()> hook;
  return hook;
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
    case IoOperation::kCheck: return "refused";
  }
  return "failed on";
}

}  // namespace

void SetProgramName(std::string_view name) { NameStorage() = std::string(name); }
const std::string& ProgramName() { return NameStorage(); }

void SetBeforeExitHook(std::function<void()> hook) { HookStorage() = std::move(hook); }

bool RunBeforeExitHook() {
  auto hook = std::move(HookStorage());
  HookStorage() = nullptr;
  if (!hook) return false;
  hook();
  return true;
}

std::string FormatRuntimeErrorReport(int code, IoOperation op, unsigned line, bool on_terminal) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Runtime error %03d at %04X:%04X.%s", code & 0xFFFF,
                static_cast<unsigned>(op) & 0xFFFF, line & 0xFFFF, on_terminal ? "\r\n" : "\n");
  return buf;
}

std::string FormatErrorExplanation(const RunErrorInfo& info) {
  // The file name may come from a damaged record: shown, never obeyed.
  std::string s = ProgramName() + ": " + Verb(info.operation) + " " + common::EscapeControlBytes(info.file);
  if (!info.reason.empty()) s += ": " + common::EscapeControlBytes(info.reason);
  return s;
}

void ExplainFailure(IoOperation op, std::string_view file, std::string_view reason) {
  const RunErrorInfo info{0, op, std::string(file), std::string(reason), 0};
  const std::string explanation = FormatErrorExplanation(info) + "\n";
  std::fflush(stderr);
  std::fwrite(explanation.data(), 1, explanation.size(), stderr);
  std::fflush(stderr);
}

void RunError(int code, IoOperation op, std::string_view file, std::string_view reason,
              std::source_location where) {
  RunBeforeExitHook();
  std::fflush(stdout);
  // Ended like every other line of the console: LF in a log, CR LF on a
  // terminal, as the program's other output is.
  const std::string report = FormatRuntimeErrorReport(code, op, where.line(), ::isatty(STDOUT_FILENO) == 1);
  std::fwrite(report.data(), 1, report.size(), stdout);
  std::fflush(stdout);
  ExplainFailure(op, file, reason);
  std::exit(code);
}

int DosErrorFromErrno(int err, IoOperation op) {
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

}  // namespace platform
