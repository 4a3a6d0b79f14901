// The per-node state file that carries a call from its logon run to its
// logoff run: four decimal numbers, one a line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/line_reader.h"
#include "platform/text_file.h"

namespace hobrin {

struct NodeState {
  std::uint16_t LogonTime = 0;    // low 16 bits of the seconds since 1970
  std::int32_t LogonBytesUp = 0;  // uploaded kilobytes x 1024 at logon
  std::int32_t LogonBytesDown = 0;
  // Number of the logon's history record: the whole count, so a history of
  // 65,536 records or more does not send the logoff to another caller's.
  std::int64_t RecordIndex = 0;
  // All four numbers were there, the last one followed by its line end, as
  // a logon that ran to its end writes them.
  bool Complete = false;
};

// The node's state file: "bbs" + node text + ".inf", in the current
// directory. A node text that would name a file elsewhere (holding '/', '\'
// or ':') is refused: throws platform::RunFailure, error 3, before anything
// is opened.
std::string StateFileName(std::string_view node_text);

void WriteNodeState(platform::TextOutput& out, const NodeState& state);
// Four numbers, one from each line; a missing line reads as 0 and leaves the
// state incomplete. A text that is no number throws platform::RunFailure (106).
NodeState ReadNodeState(common::LineReader& in, std::string_view file_name);
// Throws platform::RunFailure (106) for a state that is not complete: a
// logon that failed or was cut short left it, and its zeros would send the
// logoff to record 0 (the mailer's header) with the caller's whole totals.
void RefuseIncompleteState(const NodeState& state, std::string_view file_name);

}  // namespace hobrin
