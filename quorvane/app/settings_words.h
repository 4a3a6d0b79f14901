// The settings without the menu screen, for ssh and scripts: --settings
// shows FList.cnf's settings as stored, and --set NAME=VALUE (repeated for
// more) changes them as the configuration dialog would and saves them as it
// does. Each is a command of its own, as the first word.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

// One NAME=VALUE of a --set: the setting's own name and the value in CP437.
struct SettingChange {
  std::string_view name;  // canonical
  std::string cp437_value;
};

// The command line's words after the program's name, when one is "--set":
// every word must be a --set with its NAME=VALUE, each setting once, each
// value one the dialog lets it hold; else a UsageStop naming the word.
std::vector<SettingChange> SettingChangesOf(std::span<const std::string_view> words);

// Writes every setting, one line each, on standard output and returns 0; 1
// with one line on standard error when FList.cnf cannot be opened.
int ShowSettings();
// Reads FList.cnf (a missing one starts from the all-zero settings, as the
// dialog does; one that is there but cannot be read stops the run before
// anything is written), puts `changes` in, saves it atomically and shows
// the settings as ShowSettings does.
int SetSettings(const std::vector<SettingChange>& changes);

}  // namespace quorvane
