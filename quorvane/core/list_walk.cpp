#include "quorvane/core/list_walk.h"

#include <string>

#include "platform/dos_path.h"
#include "platform/record_file.h"
#include "platform/text_file.h"
#include "quorvane/core/area_reader.h"
#include "quorvane/core/file_list.h"
#include "quorvane/core/generate_lists.h"
#include "quorvane/core/list_settings.h"
#include "quorvane/core/new_file_rule.h"

namespace quorvane {
namespace {

constexpr std::size_t kHeaderLineChars = 79;

RunMoment MomentNow(std::uint8_t new_file_days) {
  const platform::DosDateTime now = platform::GetDateTime();
  return {now,
          DayNumber(static_cast<std::int32_t>(now.date.year), static_cast<std::int32_t>(now.date.month),
                    static_cast<std::int32_t>(now.date.day)),
          new_file_days};
}

void CopyHeader(const std::string& name, std::span<ListSink* const> sinks) {
  if (name.empty()) return;  // no header configured
  platform::RefuseNulName(name, platform::IoOperation::kOpen, "the setting HeaderFile");
  platform::TextInput header;
  if (const auto failure = OpenHeader(header, name)) StopFileNotFound(name, failure->reason);
  while (!header.AtEnd()) {
    const std::string line = ReadHeaderLine(header);
    for (ListSink* sink : sinks) sink->HeaderLine(line);
  }
  header.Close();
}

// Reads the area's files after record 0 (which describes the listing
// itself) into `files`, whose room is kept from area to area.
std::int64_t ReadArea(const AreaRecord& area, std::int64_t record_number, const RunMoment& moment,
                      std::vector<ListedFile>& files) {
  const std::string dir_name = ListingName(area);
  platform::RefuseNulName(dir_name, platform::IoOperation::kOpen,
                          "AreaPath or DirName of FBOARDS.DAT record " + std::to_string(record_number));
  platform::RecordFile dir;
  OpenOrStop(dir, dir_name, dir_name, common::RecordSize<DirEntry>());
  files.clear();
  DirEntry listing_record;
  ReadRecord(dir, listing_record);
  std::int64_t size_blocks = 0;
  while (!dir.Eof()) {
    // Decoded in place, straight from the read-ahead into its slot.
    ListedFile& file = files.emplace_back();
    ReadRecord(dir, file.entry);
    file.downloads = ListedDownloads(file.entry.Downloads);
    file.is_new = IsNewFile(file.entry.FileDate, moment.today_number, moment.new_file_days);
    size_blocks += file.entry.SizeBlocks;
  }
  dir.Close();
  return size_blocks;
}

}  // namespace

std::optional<platform::Failure> OpenHeader(platform::TextInput& header, std::string_view name) {
  if (auto failure = header.TryOpen(name)) return failure;
  // A header that never ends (a pipe whose writer never stops) would grow
  // the list until the disk is full.
  header.LimitTo(kMostHeaderBytes, "the header file is longer than 1 MiB (1048576 bytes), more than a list's header "
                                   "may be; the lists were not changed (name a shorter header file in FList.cnf)");
  return std::nullopt;
}

std::string ReadHeaderLine(platform::TextInput& header) { return header.ReadLine(kHeaderLineChars); }

void WalkAreas(const ListSettings& settings, TopTable& top, std::span<ListSink* const> sinks) {
  const RunMoment moment = MomentNow(settings.NewFileDays);
  for (ListSink* sink : sinks) sink->Begin(moment);
  CopyHeader(settings.HeaderFile.str(), sinks);

  const std::string boards = settings.BoardsPath.str();
  platform::RefuseNulName(boards, platform::IoOperation::kOpen, "the setting BoardsPath");
  platform::RecordFile table;
  OpenOrStop(table, BoardsTableName(boards), BoardsTableShownName(boards), common::RecordSize<AreaRecord>());
  AreaRecord area;
  std::vector<ListedFile> files;
  ListTotals totals;
  for (std::int64_t number = 0; !table.Eof(); ++number) {
    ReadRecord(table, area);
    const std::int64_t size_blocks = ReadArea(area, number, moment, files);
    // Ranked in listing order, before any output shows the area.
    for (const ListedFile& f : files) {
      RankFile(top, f.downloads, f.entry.FileName.view(), area.AreaName.view(), number + 1);
      totals.downloads += f.downloads;
      totals.new_files += f.is_new ? 1 : 0;
    }
    ++totals.areas;
    totals.files += static_cast<std::int64_t>(files.size());
    totals.size_blocks += size_blocks;
    const AreaListing listing{area, number + 1, files, size_blocks};
    for (ListSink* sink : sinks) sink->Area(listing);
  }
  table.Close();
  for (ListSink* sink : sinks) sink->End(totals, top);
}

}  // namespace quorvane
