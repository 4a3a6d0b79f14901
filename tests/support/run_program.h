// Runs a built program as a child process, as a sysop's script would, and
// collects what it printed and how it ended.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace testsupport {

struct ProgramResult {
  int exit_code = -1;      // -1 when it did not exit normally
  int signal = 0;          // the signal that ended it, if one did
  bool timed_out = false;  // it outlived its limit and was killed
  std::string out;         // standard output
  std::string err;         // standard error
};

struct ProgramRun {
  std::vector<std::string> args;       // program path first
  std::vector<std::string> env;        // "NAME=value" added to (or replacing in) the environment
  std::vector<std::string> unset_env;  // names removed from the environment
  std::string input;                   // fed to standard input, then closed
  std::filesystem::path cwd;           // empty: the current directory
  // A program still running after this long is hung: it is killed (with
  // anything it started) and the test fails. Generous: it only stops a hang.
  std::chrono::seconds limit{120};
};

ProgramResult RunProgram(const ProgramRun& run);

// Waits for the child `pid` (leader of its own process group) until
// `deadline`; past it, kills the group and records a test failure.
void WaitForChild(pid_t pid, std::chrono::steady_clock::time_point deadline, const ProgramRun& run,
                  ProgramResult& result);
// Milliseconds left until `deadline`, for poll(); 0 once it has passed.
int MillisecondsUntil(std::chrono::steady_clock::time_point deadline);

// build/bin/<name>, from BBS_BIN_DIR set by the test registration.
std::filesystem::path BuiltProgram(const std::string& name);
// The source tree the tests were built from.
inline std::filesystem::path SourceDir() { return BBS_SOURCE_DIR; }

}  // namespace testsupport
