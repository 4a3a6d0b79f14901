// Quorvane's settings: the one 210-byte record of FList.cnf.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/record_layout.h"
#include "common/short_string.h"
#include "platform/failure.h"

namespace quorvane {

struct ListSettings {
  common::ShortString<40> BoardsPath;   // prefix of FBOARDS.DAT
  common::ShortString<50> HeaderFile;   // header text copied to the top of FList.txt
  common::ShortString<40> ClrListPath;  // prefix of TOP10.CLR
  common::ShortString<40> MsgListPath;  // prefix of TOP10.MSG
  std::uint8_t NewFileDays = 0;
  std::array<std::uint8_t, 35> Reserved{};  // carried unchanged
};

// The name LoadSettings looks for (in any letter case; this one preferred).
inline constexpr const char* SettingsFileName() { return "Flist.cnf"; }

// Reads FList.cnf from the current directory into `settings`; it is opened
// for reading alone, so a read-only file is read. False (settings untouched) when it
// cannot be opened, and then `why_not`, when given, says why (not found,
// access denied, a folder of that name); a file shorter than one record
// throws platform::RunFailure (the run-time error report).
bool LoadSettings(ListSettings& settings, platform::Failure* why_not = nullptr);
// What to tell of FList.cnf that could not be opened in `folder`, as
// `failure` says why: not found there, or there but not to be opened, with
// the host's reason and a fix that works.
std::string UnreadSettingsText(const platform::Failure& failure, const std::string& folder);
// The current directory's path, or "." when the host does not tell.
std::string CurrentFolder();

// Replaces FList.cnf with `settings`, atomically: a failed save
// leaves the previous file whole and throws platform::RunFailure.
void SaveSettings(const ListSettings& settings);

}  // namespace quorvane

BBS_RECORD_LAYOUT(quorvane::ListSettings, 210, common::At(0, &quorvane::ListSettings::BoardsPath),
                  common::At(41, &quorvane::ListSettings::HeaderFile),
                  common::At(92, &quorvane::ListSettings::ClrListPath),
                  common::At(133, &quorvane::ListSettings::MsgListPath),
                  common::At(174, &quorvane::ListSettings::NewFileDays),
                  common::At(175, &quorvane::ListSettings::Reserved));
