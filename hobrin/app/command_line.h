// The command line: the run mode, told apart by the second character of the
// first word alone, and the words answered before any run mode.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "hobrin/core/run_mode.h"

namespace hobrin {

struct CommandLine {
  RunMode mode = RunMode::Logoff;
  std::string node_text;  // names the node's state file; may be empty
};

// Words answered before any run mode, as a sysop tries them on any tool:
// --help, -h or /? (the DOS habit), --version, and --settings for what this
// copy has stored. Under the run modes above each would only be a logoff for
// a node of that name, so nothing a BBS runs is taken away.
enum class InfoRequest { None, Help, Version, Settings };

RunMode DecideRunMode(std::string_view first_word);
// From the first word alone, compared whole.
InfoRequest DecideInfoRequest(std::string_view first_word);
// `words` are the command-line words after the program name; only the first
// two are read, each cut to 255 characters as a short string would.
CommandLine ReadCommandLine(const std::vector<std::string>& words);

}  // namespace hobrin
