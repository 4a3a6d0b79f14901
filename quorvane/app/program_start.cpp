#include "quorvane/app/program_start.h"

#include <string_view>

#include "platform/console.h"
#include "quorvane/app/command_words.h"
#include "quorvane/app/settings_words.h"
#include "quorvane/app/usage.h"
#include "quorvane/core/banner.h"
#include "quorvane/core/check_installation.h"
#include "quorvane/core/check_request.h"
#include "quorvane/core/generate_lists.h"
#include "quorvane/core/list_settings.h"
#include "quorvane/shell/run_shell.h"

namespace quorvane {
namespace {

bool AskedForAuto(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "AUTO" || word == "auto") return true;
  }
  return false;
}

}  // namespace

int RunQuorvane(int argc, char** argv) {
  // Before the settings are read: these open no file and clear no screen.
  if (argc > 1)
    if (const auto text = InfoTextFor(argv[1])) {
      auto& console = platform::Console::Instance();
      console.Write(*text);
      console.FlushOrStop();
      return 0;
    }
  // The settings without the menu screen: commands of their own.
  if (AskedToShowSettings(argc, argv)) return ShowSettings(argc, argv);
  if (AskedToSetSettings(argc, argv)) return SetSettings(argc, argv);
  // The export words are checked before anything is read or written.
  const auto words = ReadExportWords(argc, argv);
  if (const auto* problem = std::get_if<CommandWordsProblem>(&words)) throw UsageStop(problem->text);
  const ExportFiles& exports = std::get<ExportFiles>(words);
  // The check reads the settings itself, and reports them missing; the
  // exports' folders are looked at with the lists'.
  if (AskedForCheck(argc, argv)) return RunCheck(exports);
  // Without settings the menu opens whatever else the words say; its Go
  // writes the exports too.
  if (platform::Failure why_not; !LoadSettings(&why_not)) return RunInteractiveShell(why_not, exports);
  if (const auto clash = ClashWithLists(exports)) throw UsageStop(*clash);
  if (AskedForAuto(argc, argv)) {
    ShowBanner();
    GenerateLists(exports);
    return 0;
  }
  return RunInteractiveShell(std::nullopt, exports);
}

}  // namespace quorvane
