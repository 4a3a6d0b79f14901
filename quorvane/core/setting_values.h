// The settings one by one, by the record's field names, with what the
// configuration dialog lets each field hold: the menu screen's dialog and
// the command line's --set take values by the same rules, and --settings
// shows them as the dialog would.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quorvane/core/list_settings.h"

namespace quorvane {

// In FList.cnf's order, which is also the dialog's.
inline constexpr std::array<std::string_view, 5> kSettingNames = {"BoardsPath", "HeaderFile", "ClrListPath",
                                                                  "MsgListPath", "NewFileDays"};

// The canonical name of the setting `name` names, in any letter case.
std::optional<std::string_view> SettingNamed(std::string_view name);

// The days field's text as a number, as the dialog reads it when it closes:
// a whole number's low eight bits, 0 for anything that is not one.
std::uint8_t DaysFromText(std::string_view text);

// A setting as the dialog shows it: a path as stored, the days in decimal
// digits without leading zeros.
std::string SettingText(const ListSettings& settings, std::string_view name);

// Why `cp437_text` cannot be given to the setting `name` (canonical): more
// characters than its dialog field takes, a control byte (no key types one
// into a path), or for NewFileDays not a whole number from 0 to 255. Nothing
// when it can.
std::optional<std::string> SettingValueProblem(std::string_view name, std::string_view cp437_text);
// Puts a value that has no problem into `settings`; nothing else changes.
void PutSetting(ListSettings& settings, std::string_view name, std::string_view cp437_text);

// Every setting, one line each ("BoardsPath=C:\BBS\"), in caret form.
std::string SettingsListing(const ListSettings& settings);

}  // namespace quorvane
