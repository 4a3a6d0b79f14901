#include "quorvane/core/file_list.h"

#include "common/numbers.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"
#include "quorvane/core/area_reader.h"
#include "quorvane/core/generate_lists.h"
#include "quorvane/core/list_settings.h"
#include "quorvane/core/new_file_rule.h"
#include "quorvane/core/product_line.h"
#include "quorvane/core/top_table.h"

namespace quorvane {
namespace {

constexpr std::size_t kHeaderLineChars = 79;
constexpr std::uint64_t kMostHeaderBytes = 1024 * 1024;
constexpr std::size_t kDescriptionChars = 50;

std::string Run(char c, std::size_t n) { return std::string(n, c); }

void CopyListHeader(platform::TextOutput& list) {
  const std::string name = Settings().HeaderFile.str();
  if (name.empty()) return;  // no header configured
  platform::RefuseNulName(name, platform::IoOperation::kOpen, "the setting HeaderFile");
  platform::TextInput header;
  if (const auto failure = header.TryOpen(name)) StopFileNotFound(name, failure->reason);
  // A header that never ends (a pipe whose writer never stops) would grow
  // the list until the disk is full.
  header.LimitTo(kMostHeaderBytes, "the header file is longer than 1 MiB (1048576 bytes), more than a list's header "
                                   "may be; the lists were not changed (name a shorter header file in FList.cnf)");
  while (!header.AtEnd()) list.WriteLine(header.ReadLine(kHeaderLineChars));
  header.Close();
}

void ReopenAtStart(platform::RecordFile& dir, const std::string& name) {
  dir.Close();
  dir.Open(name, common::RecordSize<DirEntry>());
}

void ListArea(platform::TextOutput& list, const AreaRecord& area, std::int64_t area_number) {
  const std::string dir_name = area.AreaPath.str() + area.DirName.str() + ".DIR";
  platform::RefuseNulName(dir_name, platform::IoOperation::kOpen,
                          "AreaPath or DirName of FBOARDS.DAT record " + std::to_string(area_number));
  platform::RecordFile dir;
  OpenOrStop(dir, dir_name, dir_name, common::RecordSize<DirEntry>());
  DirEntry entry;
  ReadRecord(dir, entry);  // record 0 describes the listing itself

  // Counting pass: the box needs the totals before the first file line, and
  // nothing of an area is held in memory.
  std::int64_t file_count = 0;
  std::int64_t size_blocks = 0;
  while (!dir.Eof()) {
    ReadRecord(dir, entry);
    size_blocks += entry.SizeBlocks;
    ++file_count;
  }
  list.Write(AreaHeaderText(area, file_count, size_blocks * 128 / 1024));

  ReopenAtStart(dir, dir_name);
  ReadRecord(dir, entry);
  const platform::DosDate today = platform::GetDate();
  const std::int32_t today_number = DayNumber(static_cast<std::int32_t>(today.year),
                                              static_cast<std::int32_t>(today.month),
                                              static_cast<std::int32_t>(today.day));
  const std::uint8_t new_days = Settings().NewFileDays;
  std::string line;
  while (!dir.Eof()) {
    ReadRecord(dir, entry);
    const std::int16_t downloads = ListedDownloads(entry.Downloads);
    RankFile(downloads, entry.FileName.view(), area.AreaName.view());
    line.clear();
    AppendFileLine(line, entry, downloads, IsNewFile(entry.FileDate, today_number, new_days));
    list.Write(line);
  }
  dir.Close();
  list.WriteLine("");
}

}  // namespace

std::string AreaHeaderText(const AreaRecord& area, std::int64_t file_count, std::int64_t kb) {
  const char bar = '\xB3', h = '\xCD';
  std::string out;
  out += '\xD5' + Run(h, 45) + '\xD1' + Run(h, 31) + '\xB8' + "\r\n";
  out += bar + std::string("Area:") + common::PadRight(area.AreaName.view(), 40) + bar + Run(' ', 12) +
         "Security level:" + common::PadLeft(area.SecurityLevel, 3) + " " + bar + "\r\n";
  out += '\xC6' + Run(h, 45) + '\xCF' + Run(h, 31) + '\xB5' + "\r\n";
  // Figures wider than their fields take their extra columns from the spaces
  // beside them, so the box keeps its 79 columns.
  const std::string count = common::PadLeft(file_count, 5);
  const std::string kb_text = common::PadRight(common::Decimal(kb), 4);
  const std::size_t before = 11 - std::min<std::size_t>(11, count.size() - 5);
  const std::size_t after = 12 - std::min<std::size_t>(12, kb_text.size() - 4);
  const std::string shades_in = Run('\xB0', 4) + Run('\xB1', 4) + Run('\xB2', 4) + Run('\xDB', 4);
  const std::string shades_out = Run('\xDB', 4) + Run('\xB2', 4) + Run('\xB1', 4) + Run('\xB0', 4);
  out += bar + shades_in + Run(' ', before) + count + " files in " + kb_text + " KB" + Run(' ', after) + shades_out +
         bar + "\r\n";
  out += '\xD4' + Run(h, 77) + '\xBE' + "\r\n";
  out += "\r\n\r\n";
  return out;
}

std::int16_t ListedDownloads(std::int16_t downloads) {
  return downloads >= 256 || downloads < 0 ? std::int16_t{0} : downloads;
}

void AppendFileLine(std::string& line, const DirEntry& entry, std::int16_t listed_downloads, bool is_new) {
  line += is_new ? '*' : ' ';
  line += entry.FileName.view();
  line += ' ';
  common::AppendPadLeft(line, std::int64_t{entry.SizeBlocks} * 128, 8);
  line += " [";
  common::AppendZeroPad(line, listed_downloads, 3);
  line += "] ";
  line += entry.Description.view().substr(0, kDescriptionChars);
  line += "\r\n";
}

std::string FileLineText(const DirEntry& entry, std::int16_t listed_downloads, bool is_new) {
  std::string line;
  AppendFileLine(line, entry, listed_downloads, is_new);
  return line;
}

std::string ListFooterText() { return Run('-', 58) + "\r\nThis file list was created by " + QuotedProductLine() + "\r\n"; }

void WriteFileList(platform::StagedOutputs& outputs) {
  platform::TextOutput list;
  list.CreateStaged(outputs, "FList.txt");
  CopyListHeader(list);

  const std::string boards = Settings().BoardsPath.str();
  platform::RefuseNulName(boards, platform::IoOperation::kOpen, "the setting BoardsPath");
  platform::RecordFile table;
  OpenOrStop(table, boards + "fboards.dat", boards + "FBOARDS.DAT", common::RecordSize<AreaRecord>());
  AreaRecord area;
  for (std::int64_t number = 0; !table.Eof(); ++number) {
    ReadRecord(table, area);
    ListArea(list, area, number);
  }
  table.Close();

  list.Write(ListFooterText());
  list.Close();
}

}  // namespace quorvane
