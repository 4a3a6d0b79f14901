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

// The NAME=VALUE after a --set as the change it asks for, or a UsageStop.
SettingChange ChangeOf(std::string_view word) {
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

}  // namespace

std::vector<SettingChange> SettingChangesOf(std::span<const std::string_view> words) {
  std::vector<SettingChange> changes;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    if (word != kSet)
      throw UsageStop("--set takes no other word than --set NAME=VALUE, and " + common::EscapeControlBytes(word) +
                      " is none; give it first, each setting after a --set of its own, and run the lists with a "
                      "command of their own");
    if (i + 1 >= words.size()) throw UsageStop("--set needs NAME=VALUE, NAME one of " + KnownNames());
    SettingChange change = ChangeOf(words[++i]);
    for (const SettingChange& earlier : changes)
      if (earlier.name == change.name) throw UsageStop("--set " + std::string(change.name) + " is given twice");
    changes.push_back(std::move(change));
  }
  return changes;
}

namespace {

int Show(const ListSettings& settings) {
  auto& console = platform::Console::Instance();
  console.Write(SettingsListing(settings));
  console.FlushOrStop();
  return 0;
}

}  // namespace

int ShowSettings() {
  ListSettings settings;
  platform::Failure why_not;
  if (!LoadSettings(settings, &why_not)) {
    const std::string line =
        platform::ProgramName() + ": no settings to show: " + UnreadSettingsText(why_not, CurrentFolder()) + "\n";
    std::fputs(line.c_str(), stderr);
    return 1;
  }
  return Show(settings);
}

int SetSettings(const std::vector<SettingChange>& changes) {
  ListSettings settings;
  // A file that is there but cannot be read is not replaced: its other
  // settings and reserved bytes would be lost with it.
  if (platform::Failure why_not; !LoadSettings(settings, &why_not) &&
                                 why_not.error != platform::dos_error::kFileNotFound &&
                                 why_not.error != platform::dos_error::kPathNotFound) {
    why_not.reason += "; nothing was written (let the user who runs quorvane read it, then set again)";
    platform::RunError(std::move(why_not));
  }
  for (const SettingChange& change : changes) PutSetting(settings, change.name, change.cp437_value);
  SaveSettings(settings);
  return Show(settings);
}

}  // namespace quorvane
