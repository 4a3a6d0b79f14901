// The ten most downloaded files of one list run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/short_string.h"

namespace quorvane {

struct TopEntry {
  common::ShortString<12> Name;
  common::ShortString<26> Area;
  std::int16_t Downloads = 0;
  // The area's place in FBOARDS.DAT (from 1; 0 unknown), so that the forms
  // that show the area's whole name can find it: Area holds what TOP10.MSG
  // has room for.
  std::int64_t area_number = 0;
};

// The table counts its filled slots itself: a file may well be named " ",
// so no name can mark a slot as empty.
struct TopTable {
  static constexpr std::size_t kSlots = 10;
  std::array<TopEntry, kSlots> slots;  // index 0 is slot 1
  std::size_t filled = 0;              // slots 1 to `filled` hold ranked files

  TopEntry& operator[](std::size_t i) { return slots[i]; }
  const TopEntry& operator[](std::size_t i) const { return slots[i]; }
  std::span<const TopEntry> Filled() const { return std::span<const TopEntry>(slots).first(filled); }
};

// Every slot empty (" ", " ", 0), as a run starts.
void ResetTopTable(TopTable& table);
// Enters a file into `table` when its count beats a slot; among equal counts
// the file listed earlier stays ahead.
void RankFile(TopTable& table, std::int16_t downloads, std::string_view file_name, std::string_view area_name,
              std::int64_t area_number = 0);

}  // namespace quorvane
