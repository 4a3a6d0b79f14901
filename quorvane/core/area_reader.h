// Reading FBOARDS.DAT and the .DIR listings in record order. A file that
// cannot be opened the first time counts as not found, whatever the cause.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/record_file.h"
#include "quorvane/core/area_records.h"

namespace quorvane {

// Opens `dos_name` for reading alone (the BBS's files are never written
// here), or throws FileNotFound ("File not found: " and `shown_name`) with
// the host's reason for the standard-error line.
void OpenOrStop(platform::RecordFile& file, std::string_view dos_name, std::string_view shown_name,
                std::size_t record_size);

// The names a run opens: FBOARDS.DAT under the BoardsPath setting (as it is
// looked for, and as messages show it), and an area's listing.
std::string BoardsTableName(std::string_view boards_path);
std::string BoardsTableShownName(std::string_view boards_path);
std::string ListingName(const AreaRecord& area);

template <class Record>
void ReadRecord(platform::RecordFile& file, Record& out) {
  common::Decode<Record>(file.ReadView(common::RecordSize<Record>()), out);
}

}  // namespace quorvane
