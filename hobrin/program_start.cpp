#include "hobrin/program_start.h"

#include "hobrin/check_installation.h"
#include "hobrin/command_line.h"
#include "hobrin/configuration.h"
#include "hobrin/run_history.h"
#include "hobrin/screen.h"
#include "hobrin/usage.h"
#include "platform/console.h"

namespace hobrin {

int Start(const std::vector<std::string>& words) {
  // Before anything else: these clear no screen and open no file.
  if (!words.empty())
    if (const InfoRequest request = DecideInfoRequest(words[0]); request != InfoRequest::None)
      return AnswerInfoRequest(request);
  // A look over the installation: no screen cleared, nothing written.
  if (IsCheckRequest(words)) return RunCheck(words);
  platform::Console::Instance().ClearScreen();
  const CommandLine line = ReadCommandLine(words);
  if (line.mode == RunMode::Configure) {
    RunConfiguration();
    return 0;
  }
  ShowBanner();
  RunHistory(line.mode, line.node_text);
  platform::Console::Instance().Flush();
  return 0;
}

}  // namespace hobrin
