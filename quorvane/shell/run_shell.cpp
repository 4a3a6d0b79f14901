#include "quorvane/shell/run_shell.h"

#include <cstdio>
#include <string>

#include "platform/runtime_error.h"
#include "quorvane/core/list_settings.h"
#include "quorvane/shell/list_shell.h"
#include "tui/backend/terminal_backend.h"

namespace quorvane {
namespace {

void SayCannotOpen(const std::string& why, const std::optional<platform::Failure>& settings_unread) {
  std::string line = platform::ProgramName() + ": the menu screen cannot open: " + why;
  if (settings_unread) {
    line += "; " + UnreadSettingsText(*settings_unread, CurrentFolder());
  } else {
    line += "; \"quorvane AUTO\" runs without it";
  }
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

}  // namespace

int RunInteractiveShell(const std::optional<platform::Failure>& settings_unread, ListSettings& settings,
                        const ExportFiles& exports) {
  std::string why;
  auto backend = tui::TerminalBackend::Open(&why);
  if (!backend) {
    SayCannotOpen(why, settings_unread);
    return 1;
  }
  ListShell shell(*backend, settings, exports);
  shell.Init();
  // A missing input file or a failed save stops the run from inside a
  // command: the screen goes back to the console before main reports it.
  try {
    shell.Run();
  } catch (platform::RunFailure& stop) {
    shell.Shutdown();
    stop.NoteScreenGivenBack();
    throw;
  }
  shell.Shutdown();
  return 0;
}

}  // namespace quorvane
