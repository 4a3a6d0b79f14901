/*
 * Turns argv into one CommandLine by trying the forms in a fixed order, where the first that fits
 * returns and leaves the later forms untried.
 */
#include "quorvane/app/command_line.h"

#include <algorithm>
#include <string_view>
#include <variant>

#include "common/escaped_text.h"
#include "quorvane/app/command_words.h"
#include "quorvane/app/usage.h"

namespace quorvane {
namespace {

bool Has(const std::vector<std::string_view>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

}  // namespace

CommandLine ReadCommandLine(int argc, char** argv) {
  std::vector<std::string_view> words;
  for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
  CommandLine line;
  if (!words.empty()) {
    if (auto text = InfoTextFor(words[0])) {
      line.command = Command::kInfo;
      line.info_text = std::move(*text);
      return line;
    }
    if (words[0] == "--settings") {
      if (words.size() > 1)
        throw UsageStop("--settings goes with no other word: " + common::EscapeControlBytes(words[1]));
      line.command = Command::kShowSettings;
      return line;
    }
  }
  // Wherever it stands, a --set is not ignored.
  if (Has(words, "--set")) {
    // `--check --set A=1` ends here as kSetSettings, with the export words never read.
    line.command = Command::kSetSettings;
    line.changes = SettingChangesOf(words);
    return line;
  }
  // Read before the mode is chosen, so a wrong export word stops --check and AUTO runs as well as
  // the menu.
  auto exports = ReadExportWords(words);
  if (const auto* problem = std::get_if<CommandWordsProblem>(&exports)) throw UsageStop(problem->text);
  line.exports = std::move(std::get<ExportFiles>(exports));
  // --check wins when AUTO is there too; with neither, the command stays kMenu, its default.
  if (Has(words, "--check")) {
    line.command = Command::kCheck;
  } else if (Has(words, "AUTO") || Has(words, "auto")) {
    line.command = Command::kAuto;
  }
  return line;
}

}  // namespace quorvane
