#include "hobrin/app/program_start.h"

#include "hobrin/app/check_installation.h"
#include "hobrin/app/command_line.h"
#include "hobrin/app/configuration.h"
#include "hobrin/app/usage.h"
#include "hobrin/core/run_history.h"
#include "hobrin/core/screen.h"
#include "platform/console.h"

namespace hobrin {

int Start(const std::vector<std::string>& words, const SettingsBlock& settings) {
  // Before anything else: these clear no screen and open no file.
  if (!words.empty())
    if (const InfoRequest request = DecideInfoRequest(words[0]); request != InfoRequest::None)
      return AnswerInfoRequest(request, settings);
  // A look over the installation: no screen cleared, nothing written.
  if (IsCheckRequest(words)) return RunCheck(words, settings);
  platform::Console::Instance().ClearScreen();
  const CommandLine line = ReadCommandLine(words);
  if (line.mode == RunMode::Configure) {
    RunConfiguration(settings);
    return 0;
  }
  ShowBanner();
  RunHistory(line.mode, line.node_text, settings);
  platform::Console::Instance().Flush();
  return 0;
}

}  // namespace hobrin
