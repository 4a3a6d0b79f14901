#include "quorvane/core/list_settings.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "common/escaped_text.h"
#include "platform/atomic_file.h"
#include "platform/record_file.h"
#include "platform/runtime_error.h"

namespace quorvane {

bool LoadSettings(ListSettings& settings, platform::Failure* why_not) {
  platform::RecordFile file;
  if (auto failure = file.TryOpenReadOnly(SettingsFileName(), common::RecordSize<ListSettings>())) {
    if (why_not) *why_not = std::move(*failure);
    return false;
  }
  constexpr auto kSize = static_cast<std::int64_t>(common::RecordSize<ListSettings>());
  // Neither a run nor the menu screen starts on such a file, so the line
  // says how to get past it.
  if (const std::int64_t size = file.ByteSize(); size < kSize)
    platform::RunError(platform::dos_error::kDiskRead, platform::IoOperation::kRead, file.Name(),
                       "holds " + std::to_string(size) +
                           " bytes, short of its 210-byte record (remove it and save "
                           "the settings again: quorvane --set, or Configure)");
  std::uint8_t bytes[common::RecordSize<ListSettings>()];
  file.Read(bytes);
  common::Decode(std::span<const std::uint8_t>(bytes), settings);
  file.Close();
  return true;
}

std::string UnreadSettingsText(const platform::Failure& failure, const std::string& folder) {
  const std::string in = "FList.cnf in " + common::EscapeControlBytes(folder);
  if (failure.error == platform::dos_error::kFileNotFound || failure.error == platform::dos_error::kPathNotFound)
    return "FList.cnf was not found in " + common::EscapeControlBytes(folder) +
           " (start quorvane in a terminal to create it, or set them with quorvane --set)";
  if (failure.reason == "Is a directory")
    return in + " cannot be opened: it is a folder (move it away; the settings are a file of that name)";
  return in + " is there but cannot be opened: " + failure.reason +
         " (let the user who runs quorvane read it: chmod a+r FList.cnf, or run as its owner)";
}

std::string CurrentFolder() {
  std::error_code ec;
  const auto here = std::filesystem::current_path(ec);
  return ec ? std::string(".") : here.string();
}

void SaveSettings(const ListSettings& settings) {
  std::uint8_t bytes[common::RecordSize<ListSettings>()] = {};
  common::Encode(settings, bytes);
  if (const auto failure = platform::ReplaceFileAtomically("FList.cnf", bytes))
    platform::RunError(failure->error, platform::IoOperation::kCreate, "FList.cnf", failure->reason);
}

}  // namespace quorvane
