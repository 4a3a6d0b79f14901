// A .DIR listing read as the file list reads it (record 0 skipped), each
// file's line and its ranking, then the top-10 lists of what was ranked.
// Fields stay within their sizes, a file line is at most 79 characters, the
// box lines are 79 each, the table stays ordered, and the lists hold one row
// per filled slot, whatever the files are called.
#include <algorithm>
#include <string>

#include "fixtures/support/file_bytes.h"
#include "fuzz/support/fuzz_check.h"
#include "platform/record_file.h"
#include "quorvane/core/area_reader.h"
#include "quorvane/core/file_list.h"
#include "quorvane/core/new_file_rule.h"
#include "quorvane/core/top_lists.h"
#include "quorvane/core/top_table.h"

namespace {

void CheckTable(const quorvane::TopTable& table) {
  fuzz::Check(table.filled <= quorvane::TopTable::kSlots, "at most ten filled slots");
  for (std::size_t i = 0; i < table.filled; ++i) {
    fuzz::Check(table[i].Downloads >= 1 && table[i].Downloads <= 255, "a filled slot counts 1 to 255");
    if (i > 0) fuzz::Check(table[i - 1].Downloads >= table[i].Downloads, "counts never rise down the table");
  }
  for (std::size_t i = table.filled; i < quorvane::TopTable::kSlots; ++i)
    fuzz::Check(table[i].Downloads == 0 && table[i].Name == " ", "empty slots stay empty");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kSize = common::RecordSize<quorvane::DirEntry>();
  const auto file = fuzz::WorkDir() / "FILES.DIR";
  fixtures::WriteFile(file, fuzz::AsText(data, size));

  platform::RecordFile dir;
  fuzz::Check(!dir.TryOpenReadOnly(file.string(), kSize), "the listing opens");
  quorvane::TopTable table;
  quorvane::ResetTopTable(table);
  std::size_t files = 0;
  std::int64_t blocks = 0;
  std::size_t ranked_counts = 0;  // files with a count the table takes
  quorvane::DirEntry entry;
  const bool failed = fuzz::RaisesRunError([&] {
    quorvane::ReadRecord(dir, entry);  // record 0
    while (!dir.Eof()) {
      quorvane::ReadRecord(dir, entry);
      const std::uint8_t* at = data + (files + 1) * kSize;
      fuzz::Check(entry.FileName.size() == std::min<std::size_t>(at[0], 12), "FileName within its field");
      fuzz::Check(entry.Description.size() == std::min<std::size_t>(at[13], 78), "Description within its field");
      const std::int16_t listed = quorvane::ListedDownloads(entry.Downloads);
      fuzz::Check(listed >= 0 && listed <= 255, "a listed count is 0 to 255");
      fuzz::Check(listed == entry.Downloads || listed == 0, "a count is listed as stored or as 0");
      const bool is_new = quorvane::IsNewFile(entry.FileDate, quorvane::DayNumber(2026, 12, 24), at[0]);
      const std::string line = quorvane::FileLineText(entry, listed, is_new);
      fuzz::Check(line.size() <= 79 + 2 && line.ends_with("\r\n"), "a file line is at most 79 characters");
      fuzz::Check(line.substr(1, entry.FileName.size()) == entry.FileName.view(), "the line starts with the name");
      quorvane::RankFile(table, listed, entry.FileName.view(), "AREA");
      CheckTable(table);
      ranked_counts += listed > 0;
      blocks += entry.SizeBlocks;
      ++files;
    }
    dir.Close();
  });
  fuzz::Check(failed == (size < kSize || size % kSize != 0), "only a short or cut listing fails");
  if (failed) return 0;
  fuzz::Check(files == size / kSize - 1, "every file after record 0 is read once");

  fuzz::Check(table.filled == std::min<std::size_t>(ranked_counts, 10), "every counted file fills a slot, up to ten");
  // One row per filled slot: the lists are their empty form plus, for each
  // slot, a row of the name's length and fixed fields (names may hold any
  // byte, line ends included, so rows are measured, not counted).
  quorvane::TopTable empty = table;
  empty.filled = 0;
  std::size_t names = 0;
  for (const auto& slot : table.Filled()) names += slot.Name.size();
  fuzz::Check(quorvane::TopMsgText(table).size() == quorvane::TopMsgText(empty).size() + names + 58 * table.filled,
              "TOP10.MSG holds one row per filled slot");
  fuzz::Check(quorvane::TopClrText(table).size() == quorvane::TopClrText(empty).size() + names + 83 * table.filled,
              "TOP10.CLR holds one row per filled slot");

  quorvane::AreaRecord area;
  area.AreaName = entry.Description.view().substr(0, 39);
  const std::string box = quorvane::AreaHeaderText(area, static_cast<std::int64_t>(files), blocks * 128 / 1024);
  fuzz::Check(box.size() == 5 * 81 + 4, "an area's box is five lines and two empty ones");
  for (std::size_t line = 0; line < 5; ++line)
    fuzz::Check(box.substr(line * 81 + 79, 2) == "\r\n", "each line of an area's box is 79 characters");
  return 0;
}
