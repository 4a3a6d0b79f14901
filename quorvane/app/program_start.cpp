#include "quorvane/app/program_start.h"

#include <string_view>

#include "platform/console.h"
#include "quorvane/app/usage.h"
#include "quorvane/core/banner.h"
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
  // Without settings the command line is not looked at: the menu opens.
  if (!LoadSettings()) return RunInteractiveShell(false);
  if (AskedForAuto(argc, argv)) {
    ShowBanner();
    GenerateLists();
    return 0;
  }
  return RunInteractiveShell(true);
}

}  // namespace quorvane
