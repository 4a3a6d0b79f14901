#include "quorvane/core/list_settings.h"

#include <utility>

#include "platform/atomic_file.h"
#include "platform/record_file.h"
#include "platform/runtime_error.h"

namespace quorvane {

ListSettings& Settings() {
  static ListSettings settings;
  return settings;
}

bool LoadSettings(platform::Failure* why_not) {
  platform::RecordFile file;
  if (auto failure = file.TryOpenReadOnly(SettingsFileName(), common::RecordSize<ListSettings>())) {
    if (why_not) *why_not = std::move(*failure);
    return false;
  }
  std::uint8_t bytes[common::RecordSize<ListSettings>()];
  file.Read(bytes);
  common::Decode(std::span<const std::uint8_t>(bytes), Settings());
  file.Close();
  return true;
}

void SaveSettings() {
  std::uint8_t bytes[common::RecordSize<ListSettings>()] = {};
  common::Encode(Settings(), bytes);
  if (const auto failure = platform::ReplaceFileAtomically("FList.cnf", bytes))
    platform::RunError(failure->error, platform::IoOperation::kCreate, "FList.cnf", failure->reason);
}

}  // namespace quorvane
