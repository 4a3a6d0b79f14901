#include "quorvane/shell/run_shell.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/runtime_error.h"
#include "quorvane/shell/list_shell.h"
#include "tui/backend/terminal_backend.h"

namespace quorvane {
namespace {

void SayCannotOpen(const std::string& why, bool settings_loaded) {
  std::string line = platform::ProgramName() + ": the menu screen cannot open: " + why;
  if (!settings_loaded) {
    std::error_code ec;
    const auto here = std::filesystem::current_path(ec);
    line += "; FList.cnf was not found in " + (ec ? std::string(".") : here.string()) +
            " (start quorvane in a terminal to create it)";
  } else {
    line += "; \"quorvane AUTO\" runs without it";
  }
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

}  // namespace

int RunInteractiveShell(bool settings_loaded, const ExportFiles& exports) {
  std::string why;
  auto backend = tui::TerminalBackend::Open(&why);
  if (!backend) {
    SayCannotOpen(why, settings_loaded);
    return 1;
  }
  ListShell shell(*backend, exports);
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
