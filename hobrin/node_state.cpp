#include "hobrin/node_state.h"

#include "common/numbers.h"
#include "hobrin/text_numbers.h"
#include "platform/runtime_error.h"

namespace hobrin {

std::string StateFileName(std::string_view node_text) { return "bbs" + std::string(node_text) + ".inf"; }

void CheckNodeText(std::string_view node_text) {
  if (node_text.find_first_of("/\\:") != std::string_view::npos)
    platform::RunError(platform::dos_error::kPathNotFound, platform::IoOperation::kCheck, StateFileName(node_text),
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
  state.LogonTime = static_cast<std::uint16_t>(static_cast<std::uint32_t>(ReadNumber(in, file_name)));
  in.SkipLine();
  state.LogonBytesUp = ReadNumber(in, file_name);
  in.SkipLine();
  state.LogonBytesDown = ReadNumber(in, file_name);
  in.SkipLine();
  state.RecordIndex = ReadNumber(in, file_name);
  return state;
}

}  // namespace hobrin
