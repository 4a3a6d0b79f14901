#include "hobrin/app/command_line.h"

#include "common/ascii_case.h"
#include "common/short_string.h"

namespace hobrin {

RunMode DecideRunMode(std::string_view first_word) {
  if (first_word.size() < 2) return RunMode::Logoff;
  const char c = common::AsciiUpper(first_word[1]);
  if (c == 'C') return RunMode::Configure;
  if (c == 'O') return RunMode::Logon;
  return RunMode::Logoff;
}

InfoRequest DecideInfoRequest(std::string_view first_word) {
  if (first_word == "--help" || first_word == "-h" || first_word == "/?") return InfoRequest::Help;
  if (first_word == "--version") return InfoRequest::Version;
  if (first_word == "--settings") return InfoRequest::Settings;
  return InfoRequest::None;
}

CommandLine ReadCommandLine(const std::vector<std::string>& words) {
  const common::ShortString<255> first(words.size() > 0 ? std::string_view(words[0]) : std::string_view());
  const common::ShortString<255> second(words.size() > 1 ? std::string_view(words[1]) : std::string_view());
  CommandLine line;
  line.mode = DecideRunMode(first.view());
  if (line.mode == RunMode::Logon) line.node_text = second.str();
  if (line.mode == RunMode::Logoff) line.node_text = first.str();
  return line;
}

}  // namespace hobrin
