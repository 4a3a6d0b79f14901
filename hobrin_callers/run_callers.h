// One run of hobrin-callers: the command line read, the list collected from
// the end of inbound.his, every output asked for written beside its target
// and all of them put in place together. A file failure stops the run
// (platform::RunFailure, for the catch in main) with yesterday's outputs
// left as they were; a record too damaged to show is named on standard
// error and the run goes on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hobrin_callers/bulletins.h"

namespace hobrin_callers {

inline constexpr int kUsageExitCode = 64;

struct CallersOptions {
  std::string history;  // host path of inbound.his
  std::size_t count = 15;
  std::string msg = "CALLERS.MSG";
  std::string clr = "CALLERS.CLR";
  std::string html;  // empty: no page
  std::string json;  // empty: no JSON document
  std::vector<std::string> node_folders;
  bool places = true;
  bool mail_sessions = true;
  bool help = false;
  bool version = false;
};

inline constexpr std::size_t kMostCalls = 999;

// The options, or the reason they are refused (for a usage line).
std::optional<CallersOptions> ParseOptions(const std::vector<std::string>& words, std::string& refusal);

// Why the outputs cannot be written as named: one names the history, or two
// name the same file. Empty when they can.
std::string OutputClash(const CallersOptions& options);

// The stderr line for what was left out; empty when nothing was.
std::string LeftOutLine(const std::string& history, const std::vector<LeftOut>& left_out);

// The whole run; returns the exit code. Throws platform::RunFailure.
int RunCallers(const std::vector<std::string>& words);

}  // namespace hobrin_callers
