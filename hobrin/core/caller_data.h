// What the program knows about a call: read from the host BBS's status.dat,
// the door.sys drop file and the caller's user.lst record. Only read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/line_reader.h"
#include "common/real48.h"
#include "common/short_string.h"

namespace hobrin {

struct CallerData {
  std::uint16_t ConnectionValue = 0;  // connection speed; 0 is a local logon
  common::ShortString<30> CallerName;
  common::ShortString<38> CallerCity;
  std::int16_t PhoneGroupA = 0;
  std::int16_t PhoneGroupB = 0;
  common::ShortString<255> UserNumberText;  // exactly as read, blanks included
  std::int16_t UserRecordIndex = 0;
  common::Real48 UploadK;
  common::Real48 DownloadK;
};

// These throw platform::RunFailure for a file that cannot be opened or read
// and for a number that is none. status.dat and user.lst are opened for
// reading alone: the BBS's user that runs the hook needs no write access.
// The user database's directory, from `bbs_path` + "status.dat".
std::string ReadStatusFile(std::string_view bbs_path);

// door.sys of the current directory, then the caller's user record from
// `user_dir` + "user.lst".
CallerData ReadCallerData(std::string_view user_dir);

// The door.sys part alone, from any text: what ReadCallerData reads before it
// opens user.lst. The file name is the one errors name.
CallerData ReadDropFile(common::LineReader& in, std::string_view file_name);

// Why user `index` is not in a user.lst of `list_size` bytes (a number past
// its records, or below 0); nothing when its record starts in the file.
std::optional<std::string> UnknownUserReason(std::int64_t list_size, std::int16_t index);

// The two groups of a phone text (its first 12 characters).
std::int16_t PhoneGroupA(std::string_view phone);
std::int16_t PhoneGroupB(std::string_view phone);

}  // namespace hobrin
