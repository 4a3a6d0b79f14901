// Quorvane's command line, read once at the start into the one value the
// rest of the program receives. In order: --help (also -h) or --version as
// the first word; --settings as the first word; any word --set; then the
// export words, with --check or AUTO (or auto) anywhere among them. Other
// words are ignored, as always.
#pragma once

#include <string>
#include <vector>

#include "quorvane/app/settings_words.h"
#include "quorvane/core/export_files.h"

namespace quorvane {

enum class Command {
  kInfo,          // --help or --version: `info_text`, opening no file
  kShowSettings,  // --settings
  kSetSettings,   // --set NAME=VALUE...: `changes`
  kCheck,         // --check, of the lists' and the exports' places
  kAuto,          // AUTO: the lists and the exports, unattended
  kMenu,          // the menu screen, whose Go writes the exports too
};

struct CommandLine {
  Command command = Command::kMenu;
  std::string info_text;
  std::vector<SettingChange> changes;
  ExportFiles exports;
};

// Throws UsageStop for words that cannot be run (the exports' problems,
// --settings with other words, a wrong --set), before anything is read.
CommandLine ReadCommandLine(int argc, char** argv);

}  // namespace quorvane
