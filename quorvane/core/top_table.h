// The ten most downloaded files of one list run.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "common/short_string.h"

namespace quorvane {

struct TopEntry {
  common::ShortString<12> Name;
  common::ShortString<26> Area;
  std::int16_t Downloads = 0;

  bool IsEmpty() const { return Name == " "; }
};

using TopTable = std::array<TopEntry, 10>;  // index 0 is slot 1

TopTable& Top();
void ResetTopTable();
// Enters a file when its count beats a slot; among equal counts the file
// listed earlier stays ahead.
void RankFile(std::int16_t downloads, std::string_view file_name, std::string_view area_name);

}  // namespace quorvane
