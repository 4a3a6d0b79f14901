#include "quorvane/core/top_table.h"

namespace quorvane {

TopTable& Top() {
  static TopTable table;
  return table;
}

void ResetTopTable() {
  for (TopEntry& slot : Top()) {
    slot.Name = " ";
    slot.Area = " ";
    slot.Downloads = 0;
  }
}

void RankFile(std::int16_t downloads, std::string_view file_name, std::string_view area_name) {
  if (downloads <= 0) return;
  TopTable& table = Top();
  std::size_t p = 0;
  while (p < table.size() && table[p].Downloads >= downloads) ++p;
  if (p == table.size()) return;
  for (std::size_t i = table.size() - 1; i > p; --i) table[i] = table[i - 1];
  table[p].Name = file_name;
  table[p].Area = area_name;
  table[p].Downloads = downloads;
}

}  // namespace quorvane
