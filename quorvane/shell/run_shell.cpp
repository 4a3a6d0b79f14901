#include "quorvane/shell/run_shell.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/escaped_text.h"
#include "platform/runtime_error.h"
#include "quorvane/shell/list_shell.h"
#include "tui/backend/terminal_backend.h"

namespace quorvane {
namespace {

void SayCannotOpen(const std::string& why, const std::optional<platform::Failure>& settings_unread) {
  std::string line = platform::ProgramName() + ": the menu screen cannot open: " + why;
  if (settings_unread) {
    std::error_code ec;
    const auto here = std::filesystem::current_path(ec);
    line += "; " + UnreadSettingsText(*settings_unread, ec ? std::string(".") : here.string());
  } else {
    line += "; \"quorvane AUTO\" runs without it";
  }
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

}  // namespace

std::string UnreadSettingsText(const platform::Failure& failure, const std::string& folder) {
  const std::string in = "FList.cnf in " + common::EscapeControlBytes(folder);
  if (failure.error == platform::dos_error::kFileNotFound || failure.error == platform::dos_error::kPathNotFound)
    return "FList.cnf was not found in " + common::EscapeControlBytes(folder) +
           " (start quorvane in a terminal to create it)";
  if (failure.reason == "Is a directory")
    return in + " cannot be opened: it is a folder (move it away; the settings are a file of that name)";
  return in + " is there but cannot be opened: " + failure.reason +
         " (let the user who runs quorvane read it: chmod a+r FList.cnf, or run as its owner)";
}

int RunInteractiveShell(const std::optional<platform::Failure>& settings_unread, const ExportFiles& exports) {
  std::string why;
  auto backend = tui::TerminalBackend::Open(&why);
  if (!backend) {
    SayCannotOpen(why, settings_unread);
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
