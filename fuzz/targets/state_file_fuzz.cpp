// The node's state file as a logoff reads it: four numbers, one from each
// line (an invalid one, and only that, is error 106; a missing one is 0),
// and what a logon would write for those values reads back the same.
#include "common/numbers.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/text_model.h"
#include "hobrin/core/node_state.h"
#include "platform/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  fuzz::TextModel model(text);
  std::int32_t expected[4] = {};
  bool valid = true;
  for (auto& number : expected) {
    const auto token = model.ReadToken();
    const auto value = token ? fuzz::NumberModel(*token) : std::optional<std::int32_t>(0);
    if (!value) {
      valid = false;
      break;
    }
    number = *value;
    model.SkipLine();
  }

  common::StringLineReader in(text);
  hobrin::NodeState state;
  const bool failed = fuzz::RaisesRunError([&] { state = hobrin::ReadNodeState(in, "bbs1.inf"); });
  fuzz::Check(failed == !valid, "error 106 exactly when a line's number is not a number");
  if (failed) return 0;
  fuzz::Check(state.LogonTime == static_cast<std::uint16_t>(static_cast<std::uint32_t>(expected[0])),
              "line 1, low 16 bits");
  fuzz::Check(state.LogonBytesUp == expected[1] && state.LogonBytesDown == expected[2], "lines 2 and 3");
  fuzz::Check(state.RecordIndex == expected[3], "line 4");

  const auto file = fuzz::WorkDir() / "bbs1.inf";
  platform::TextOutput out;
  out.Create(file.string());
  hobrin::WriteNodeState(out, state);
  out.Close();
  platform::TextInput back;
  back.Open(file.string());
  const hobrin::NodeState again = hobrin::ReadNodeState(back, "bbs1.inf");
  back.Close();
  fuzz::Check(again.LogonTime == state.LogonTime && again.LogonBytesUp == state.LogonBytesUp &&
                  again.LogonBytesDown == state.LogonBytesDown && again.RecordIndex == state.RecordIndex,
              "a state written reads back the same");
  return 0;
}
