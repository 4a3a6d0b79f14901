#include "hobrin/core/caller_data.h"

#include <array>
#include <string>

#include "hobrin/core/bbs_records.h"
#include "hobrin/core/text_numbers.h"
#include "platform/dos_path.h"
#include "platform/record_file.h"
#include "platform/runtime_error.h"
#include "platform/text_file.h"

namespace hobrin {
namespace {

constexpr std::string_view kDropFile = "door.sys";

// Deleting past the end deletes only what is there; from a text shorter
// than the start position, nothing.
std::string Deleted(std::string text, std::size_t pos1, std::size_t count) {
  if (pos1 >= 1 && pos1 <= text.size()) text.erase(pos1 - 1, count);
  return text;
}

// A user number the list does not reach is a wrong number in door.sys, not
// a damaged list; a record cut short at that number still is one.
void RefuseUnknownUser(platform::RecordFile& users, std::int16_t index) {
  if (auto reason = UnknownUserReason(users.ByteSize(), index))
    platform::RunError(platform::dos_error::kDiskRead, platform::IoOperation::kRead, users.Name(), *reason);
}

}  // namespace

std::optional<std::string> UnknownUserReason(std::int64_t list_size, std::int16_t index) {
  const std::int64_t record = static_cast<std::int64_t>(kUserRecordSize);
  if (index >= 0 && std::int64_t{index} * record < list_size) return std::nullopt;
  const std::int64_t held = list_size / record;
  return "user " + std::to_string(index) + " is not in user.lst, which holds " + std::to_string(held) +
         (held == 1 ? " user" : " users") + " (numbered from 0); check the user number on line 26 of " +
         std::string(kDropFile);
}

std::string ReadStatusFile(std::string_view bbs_path) {
  const std::string name = std::string(bbs_path) + "status.dat";
  platform::RefuseNulName(name, platform::IoOperation::kOpen, "the BBS directory setting");
  platform::RecordFile file;
  file.OpenReadOnly(name, kStatusRecordSize);
  std::array<std::uint8_t, kStatusRecordSize> record{};
  file.Read(record);
  file.Close();
  return common::Decode<StatusRecord>(record).UserDatabasePath.str();
}

std::int16_t PhoneGroupA(std::string_view phone) {
  return ConvertNumber(Deleted(Deleted(std::string(phone), 1, 4), 4, 5));
}

std::int16_t PhoneGroupB(std::string_view phone) { return ConvertNumber(Deleted(std::string(phone), 1, 8)); }

CallerData ReadDropFile(common::LineReader& in, std::string_view file_name) {
  CallerData data;
  in.SkipLine();  // 1
  data.ConnectionValue = static_cast<std::uint16_t>(static_cast<std::uint32_t>(ReadNumber(in, file_name)));
  in.SkipLine();  // rest of 2
  for (int i = 3; i <= 9; ++i) in.SkipLine();
  data.CallerName = in.ReadLine(30);          // 10
  data.CallerCity = in.ReadLine(38);          // 11
  const std::string phone = in.ReadLine(12);  // 12
  data.PhoneGroupA = PhoneGroupA(phone);
  data.PhoneGroupB = PhoneGroupB(phone);
  for (int i = 13; i <= 25; ++i) in.SkipLine();
  data.UserNumberText = in.ReadLine(255);  // 26
  return data;
}

CallerData ReadCallerData(std::string_view user_dir) {
  // Lines may end with CR LF, CR or a lone LF: BBS packages on POSIX hosts
  // write the drop file with LF alone.
  platform::TextInput door;
  door.Open(kDropFile);
  CallerData data = ReadDropFile(door, kDropFile);

  platform::RecordFile users;
  const std::string users_name = std::string(user_dir) + "user.lst";
  platform::RefuseNulName(users_name, platform::IoOperation::kOpen, "the user directory in status.dat");
  users.OpenReadOnly(users_name, kUserRecordSize);
  data.UserRecordIndex = ConvertNumber(data.UserNumberText.view());
  RefuseUnknownUser(users, data.UserRecordIndex);
  users.Seek(data.UserRecordIndex);
  std::array<std::uint8_t, kUserRecordSize> record{};
  users.Read(record);
  users.Close();
  const UserRecord user = common::Decode<UserRecord>(record);
  data.UploadK = user.UploadK;
  data.DownloadK = user.DownloadK;
  door.Close();
  return data;
}

}  // namespace hobrin
