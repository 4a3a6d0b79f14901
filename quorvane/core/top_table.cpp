#include "quorvane/core/top_table.h"

namespace quorvane {

void ResetTopTable(TopTable& table) {
  for (TopEntry& slot : table.slots) {
    slot.Name = " ";
    slot.Area = " ";
    slot.Downloads = 0;
  }
  table.filled = 0;
}

void RankFile(TopTable& table, std::int16_t downloads, std::string_view file_name, std::string_view area_name,
              std::int64_t area_number) {
  // The slots run from most to fewest downloads (empty ones hold 0), so a
  // file that does not beat the last slot beats none: most files stop here.
  if (downloads <= 0 || table[TopTable::kSlots - 1].Downloads >= downloads) return;
  std::size_t p = 0;
  while (p < TopTable::kSlots && table[p].Downloads >= downloads) ++p;
  if (p == TopTable::kSlots) return;
  for (std::size_t i = TopTable::kSlots - 1; i > p; --i) table[i] = table[i - 1];
  if (table.filled < TopTable::kSlots) ++table.filled;
  table[p].Name = file_name;
  table[p].Area = area_name;
  table[p].Downloads = downloads;
  table[p].area_number = area_number;
}

}  // namespace quorvane
