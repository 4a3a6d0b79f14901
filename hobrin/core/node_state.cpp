#include "hobrin/core/node_state.h"

#include "common/numbers.h"
#include "hobrin/core/text_numbers.h"
#include "platform/runtime_error.h"

namespace hobrin {

std::string StateFileName(std::string_view node_text) {
  std::string name = "bbs" + std::string(node_text) + ".inf";
  if (node_text.find_first_of("/\\:") == std::string_view::npos) return name;
  // A text that would name a file elsewhere: refused, naming that file.
  platform::RunError(platform::dos_error::kPathNotFound, platform::IoOperation::kRefuse, name,
                     "the node number must not hold '/', '\\' or ':'");
}

void WriteNodeState(platform::TextOutput& out, const NodeState& state) {
  out.WriteLine(common::Decimal(state.LogonTime));
  out.WriteLine(common::Decimal(state.LogonBytesUp));
  out.WriteLine(common::Decimal(state.LogonBytesDown));
  out.WriteLine(common::Decimal(state.RecordIndex));
}

NodeState ReadNodeState(common::LineReader& in, std::string_view file_name) {
  NodeState state;
  const auto time = TryReadNumber(in, file_name);
  in.SkipLine();
  const auto up = TryReadNumber(in, file_name);
  in.SkipLine();
  const auto down = TryReadNumber(in, file_name);
  in.SkipLine();
  const auto record = TryReadNumber(in, file_name);
  state.LogonTime = static_cast<std::uint16_t>(static_cast<std::uint32_t>(time.value_or(0)));
  state.LogonBytesUp = up.value_or(0);
  state.LogonBytesDown = down.value_or(0);
  state.RecordIndex = record.value_or(0);
  // The number is left unread up to what ends it: a file that stops right
  // after its last digit may have been cut inside that number.
  state.Complete = time && up && down && record && !in.AtEnd();
  return state;
}

void RefuseIncompleteState(const NodeState& state, std::string_view file_name) {
  if (!state.Complete)
    platform::RunError(platform::dos_error::kInvalidNumber, platform::IoOperation::kReadNumber, file_name,
                       "it ends before its fourth number, so its logon failed or was cut short; "
                       "FrontDoor's files are left as they are");
}

}  // namespace hobrin
