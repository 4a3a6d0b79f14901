#include "quorvane/app/program_start.h"

#include "platform/console.h"
#include "quorvane/app/command_line.h"
#include "quorvane/app/settings_words.h"
#include "quorvane/core/banner.h"
#include "quorvane/core/check_installation.h"
#include "quorvane/core/generate_lists.h"
#include "quorvane/core/list_settings.h"
#include "quorvane/shell/run_shell.h"

namespace quorvane {

int RunQuorvane(int argc, char** argv) {
  const CommandLine line = ReadCommandLine(argc, argv);
  switch (line.command) {
    case Command::kInfo: {
      // Before the settings are read: these open no file and clear no screen.
      auto& console = platform::Console::Instance();
      console.Write(line.info_text);
      console.FlushOrStop();
      return 0;
    }
    // The settings without the menu screen: commands of their own.
    case Command::kShowSettings: return ShowSettings();
    case Command::kSetSettings: return SetSettings(line.changes);
    // The check reads the settings itself, and reports them missing; the
    // exports' folders are looked at with the lists'.
    case Command::kCheck: return RunCheck(line.exports);
    case Command::kAuto:
    case Command::kMenu: break;
  }
  // Without settings the menu opens whatever else the words say; its Go
  // writes the exports too.
  ListSettings settings;
  if (platform::Failure why_not; !LoadSettings(settings, &why_not))
    return RunInteractiveShell(why_not, settings, line.exports);
  if (const auto clash = ClashWithLists(line.exports, settings)) throw UsageStop(*clash);
  if (line.command == Command::kAuto) {
    ShowBanner();
    GenerateLists(settings, line.exports);
    return 0;
  }
  return RunInteractiveShell(std::nullopt, settings, line.exports);
}

}  // namespace quorvane
