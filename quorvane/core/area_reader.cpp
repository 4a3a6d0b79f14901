#include "quorvane/core/area_reader.h"

#include "quorvane/core/generate_lists.h"

namespace quorvane {

std::string BoardsTableName(std::string_view boards_path) { return std::string(boards_path) + "fboards.dat"; }
std::string BoardsTableShownName(std::string_view boards_path) { return std::string(boards_path) + "FBOARDS.DAT"; }
std::string ListingName(const AreaRecord& area) { return area.AreaPath.str() + area.DirName.str() + ".DIR"; }

void OpenOrStop(platform::RecordFile& file, std::string_view dos_name, std::string_view shown_name,
                std::size_t record_size) {
  if (const auto failure = file.TryOpenReadOnly(dos_name, record_size)) StopFileNotFound(shown_name, failure->reason);
}

}  // namespace quorvane
