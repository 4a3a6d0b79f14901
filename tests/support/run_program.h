// Runs a built program as a child process, as a sysop's script would, and
// collects what it printed and how it ended.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramResult {
  int exit_code = -1;  // -1 when it did not exit normally
  std::string out;     // standard output
  std::string err;     // standard error
};

struct ProgramRun {
  std::vector<std::string> args;            // program path first
  std::vector<std::string> env;             // "NAME=value" added to (or replacing in) the environment
  std::vector<std::string> unset_env;       // names removed from the environment
  std::string input;                        // fed to standard input, then closed
  std::filesystem::path cwd;                // empty: the current directory
};

ProgramResult RunProgram(const ProgramRun& run);

// build/bin/<name>, from BBS_BIN_DIR set by the test registration.
std::filesystem::path BuiltProgram(const std::string& name);
// The source tree the tests were built from.
inline std::filesystem::path SourceDir() { return BBS_SOURCE_DIR; }

}  // namespace testsupport
