#include "quorvane/core/area_reader.h"

#include "quorvane/core/generate_lists.h"

namespace quorvane {

void OpenOrStop(platform::RecordFile& file, std::string_view dos_name, std::string_view shown_name,
                std::size_t record_size) {
  int error = 0;
  std::string reason;
  if (!file.TryOpen(dos_name, record_size, &error, &reason)) StopFileNotFound(shown_name, reason);
}

}  // namespace quorvane
