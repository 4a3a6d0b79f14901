// `hobrin --check [node]`: a look over everything a logon or logoff run
// reads and writes, run where the BBS runs hobrin (the node's folder). Every
// file is opened for reading alone; nothing is created, changed or left
// locked (the history lock is taken as a shared lock and let go at once,
// which changes no file). What stops a run is an error, anything else a
// warning; all are named at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hobrin/core/settings_block.h"
#include "platform/finding.h"

namespace hobrin {

struct CheckResult {
  platform::Findings findings;
  std::int64_t history_records = 0;  // whole records of inbound.his
  std::int64_t users = 0;            // whole records of user.lst
};

// The first command-line word "--check", the node (if any) from the second.
bool IsCheckRequest(const std::vector<std::string>& words);

// `node` as the logon and logoff runs are given it; without one the drop file
// is not looked at, and every state file of the folder is.
CheckResult CheckInstallation(const std::optional<std::string>& node, const SettingsBlock& settings);

std::string CheckSummaryLine(const CheckResult& result);

// Writes the findings and the summary on the console; returns 1 when a run
// would stop, else 0.
int RunCheck(const std::vector<std::string>& words, const SettingsBlock& settings);

}  // namespace hobrin
