#include "platform/runtime_error.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

void RunBeforeExitHook() {
  auto hook = std::move(HookStorage());
  HookStorage() = nullptr;
  if (hook) hook();
}

std::string FormatRuntimeErrorReport(int code, IoOperation op, unsigned line) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "Runtime error %03d at %04X:%04X.\r\n", code & 0xFFFF,
                static_cast<unsigned>(op) & 0xFFFF, line & 0xFFFF);
  return buf;
}

std::string FormatErrorExplanation(const RunErrorInfo& info) {
  std::string s = ProgramName() + ": " + Verb(info.operation) + " " + info.file;
  if (!info.reason.empty()) s += ": " + info.reason;
  return s;
}

void RunError(int code, IoOperation op, std::string_view file, std::string_view reason,
              std::source_location where) {
  RunBeforeExitHook();
  const RunErrorInfo info{code, op, std::string(file), std::string(reason), where.line()};
  std::fflush(stdout);
  const std::string report = FormatRuntimeErrorReport(code, op, where.line());
  std::fwrite(report.data(), 1, report.size(), stdout);
  std::fflush(stdout);
  const std::string explanation = FormatErrorExplanation(info) + "\n";
  std::fwrite(explanation.data(), 1, explanation.size(), stderr);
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
