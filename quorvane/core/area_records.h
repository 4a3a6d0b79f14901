// The host BBS's file-area records: FBOARDS.DAT holds one AreaRecord per
// area; each area's .DIR file holds a DirEntry per file after record 0.
#pragma once

#include <array>
#include <cstdint>

#include "common/record_layout.h"
#include "common/short_string.h"

namespace quorvane {

struct AreaRecord {
  common::ShortString<39> AreaName;
  common::ShortString<8> DirName;
  common::ShortString<78> AreaPath;
  std::uint8_t SecurityLevel = 0;
};

struct DirEntry {
  common::ShortString<12> FileName;
  common::ShortString<78> Description;
  std::int16_t Downloads = 0;
  std::uint16_t SizeBlocks = 0;            // units of 128 bytes
  std::array<std::uint8_t, 8> FileDate{};  // "MM-DD-YY", read by position
};

}  // namespace quorvane

BBS_RECORD_LAYOUT(quorvane::AreaRecord, 132, common::At(0, &quorvane::AreaRecord::AreaName),
                  common::At(40, &quorvane::AreaRecord::DirName), common::At(49, &quorvane::AreaRecord::AreaPath),
                  common::At(128, &quorvane::AreaRecord::SecurityLevel));

BBS_RECORD_LAYOUT(quorvane::DirEntry, 147, common::At(0, &quorvane::DirEntry::FileName),
                  common::At(13, &quorvane::DirEntry::Description), common::At(92, &quorvane::DirEntry::Downloads),
                  common::At(95, &quorvane::DirEntry::SizeBlocks), common::At(135, &quorvane::DirEntry::FileDate));
