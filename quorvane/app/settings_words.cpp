#include "quorvane/app/settings_words.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/cp437.h"
#include "common/escaped_text.h"
#include "platform/console.h"
#include "platform/runtime_error.h"
#include "quorvane/core/export_files.h"
#include "quorvane/core/list_settings.h"
#include "quorvane/core/setting_values.h"

namespace quorvane {
namespace {

constexpr std::string_view kSet = "--set";

std::string KnownNames() {
  std::string names;
  for (const std::string_view name : kSettingNames) names += (names.empty() ? "" : ", ") + std::string(name);
  return names;
}

struct Change {
  std::string_view name;  // canonical
  std::string cp437_value;
};

// The NAME=VALUE after a --set as the change it asks for, or a UsageStop.
Change ChangeOf(std::string_view word) {
  const std::string shown = std::string(kSet) + " " + common::EscapeControlBytes(word);
  const auto equals = word.find('=');
  if (equals == std::string_view::npos) throw UsageStop(shown + ": give NAME=VALUE, NAME one of " + KnownNames());
  const auto name = SettingNamed(word.substr(0, equals));
  if (!name)
    throw UsageStop(shown + ": there is no setting " + common::EscapeControlBytes(word.substr(0, equals)) +
                    "; the settings are " + KnownNames());
  char32_t refused = 0;
  auto value = common::Cp437FromHostText(word.substr(equals + 1), &refused);
  if (!value) {
    std::string character;
    common::AppendUtf8(character, refused);
    throw UsageStop(shown + ": " + std::string(*name) + " cannot hold " + character +
                    ", a character the PC character set (CP437) has not");
  }
  if (const auto problem = SettingValueProblem(*name, *value)) throw UsageStop(shown + ": " + *problem);
  return {*name, std::move(*value)};
}

std::vector<Change> ChangesOf(int argc, char** argv) {
  std::vector<Change> changes;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word != kSet)
      throw UsageStop("--set takes no other word than --set NAME=VALUE, and " + common::EscapeControlBytes(word) +
                      " is none; give it first, each setting after a --set of its own, and run the lists with a "
                      "command of their own");
    if (i + 1 >= argc) throw UsageStop("--set needs NAME=VALUE, NAME one of " + KnownNames());
    Change change = ChangeOf(argv[++i]);
    for (const Change& earlier : changes)
      if (earlier.name == change.name) throw UsageStop("--set " + std::string(change.name) + " is given twice");
    changes.push_back(std::move(change));
  }
  return changes;
}

int Show(const ListSettings& settings) {
  auto& console = platform::Console::Instance();
  console.Write(SettingsListing(settings));
  console.FlushOrStop();
  return 0;
}

}  // namespace

bool AskedToShowSettings(int argc, char** argv) { return argc > 1 && std::string_view(argv[1]) == "--settings"; }

bool AskedToSetSettings(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == kSet) return true;
  return false;
}

int ShowSettings(int argc, char** argv) {
  if (argc > 2) throw UsageStop("--settings goes with no other word: " + common::EscapeControlBytes(argv[2]));
  platform::Failure why_not;
  if (!LoadSettings(&why_not)) {
    const std::string line =
        platform::ProgramName() + ": no settings to show: " + UnreadSettingsText(why_not, CurrentFolder()) + "\n";
    std::fputs(line.c_str(), stderr);
    return 1;
  }
  return Show(Settings());
}

int SetSettings(int argc, char** argv) {
  const std::vector<Change> changes = ChangesOf(argc, argv);
  // A file that is there but cannot be read is not replaced: its other
  // settings and reserved bytes would be lost with it.
  if (platform::Failure why_not; !LoadSettings(&why_not) && why_not.error != platform::dos_error::kFileNotFound &&
                                 why_not.error != platform::dos_error::kPathNotFound) {
    why_not.reason += "; nothing was written (let the user who runs quorvane read it, then set again)";
    platform::RunError(std::move(why_not));
  }
  for (const Change& change : changes) PutSetting(Settings(), change.name, change.cp437_value);
  SaveSettings();
  return Show(Settings());
}

}  // namespace quorvane
