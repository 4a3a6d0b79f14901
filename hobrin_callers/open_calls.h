// Which calls are still on line: the state files (bbs<node>.inf) that Hobrin
// keeps in a node's folder from a caller's logon to the logoff, each naming
// the history record of its call.
#pragma once

#include <string>
#include <vector>

#include "hobrin_callers/call_list.h"

namespace hobrin_callers {

// Every bbs*.inf (any letter case) in each folder. A state file that cannot be
// read or holds no whole state is noted in `left_out` and passed over (a
// logon may be writing it this moment). A folder that cannot be listed stops
// the run (platform::RunFailure): without it a call on line would be shown
// with the logon's figures as if they were the call's.
OpenCalls ReadOpenCalls(const std::vector<std::string>& node_folders, std::vector<LeftOut>& left_out);

// One state file's text; nothing when it holds no whole state, `why` saying so.
std::optional<hobrin::NodeState> ParseState(const std::string& text, const std::string& name, std::string& why);

}  // namespace hobrin_callers
