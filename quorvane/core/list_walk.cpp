#include "quorvane/core/list_walk.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos_path.h"
#include "platform/record_file.h"
#include "platform/text_file.h"
#include "quorvane/core/area_reader.h"
#include "quorvane/core/file_list.h"
#include "quorvane/core/generate_lists.h"
#include "quorvane/core/list_settings.h"
#include "quorvane/core/new_file_rule.h"
#include "quorvane/core/sink_threads.h"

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

// The header's lines go to the sinks a few thousand at a time; those read
// before a failed read still reach them first, as the walk's order has it.
void CopyHeader(const std::string& name, SinkThreads& outputs) {
  if (name.empty()) return;  // no header configured
  platform::RefuseNulName(name, platform::IoOperation::kOpen, "the setting HeaderFile");
  platform::TextInput header;
  if (const auto failure = OpenHeader(header, name)) StopFileNotFound(name, failure->reason);
  constexpr std::size_t kLinesAtOnce = 4096;
  std::vector<std::string> lines;
  try {
    while (!header.AtEnd()) {
      lines.push_back(ReadHeaderLine(header));
      if (lines.size() == kLinesAtOnce) outputs.HeaderLines(std::exchange(lines, {}));
    }
    header.Close();
  } catch (...) {
    outputs.HeaderLines(std::move(lines));
    throw;
  }
  outputs.HeaderLines(std::move(lines));
}

// Reads the area's files after record 0 (which describes the listing
// itself) onto the end of `files`, whose room is kept from batch to batch;
// returns the sum of their sizes.
std::int64_t ReadArea(const AreaRecord& area, std::int64_t record_number, const RunMoment& moment,
                      std::vector<ListedFile>& files) {
  const std::string dir_name = ListingName(area);
  platform::RefuseNulName(dir_name, platform::IoOperation::kOpen,
                          "AreaPath or DirName of FBOARDS.DAT record " + std::to_string(record_number));
  platform::RecordFile dir;
  OpenOrStop(dir, dir_name, dir_name, common::RecordSize<DirEntry>());
  // Room for the listing at once: grown by doubling, the batches would keep
  // the room they outgrew as well.
  const auto records = static_cast<std::size_t>(dir.ByteSize() / static_cast<std::int64_t>(dir.RecordSize()));
  if (const std::size_t needed = files.size() + records; needed > files.capacity())
    files.reserve(files.empty() ? needed : std::max(needed, 2 * files.capacity()));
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

// Every area of FBOARDS.DAT, ranked and counted, handed over a batch at a
// time; the areas read before a failure still reach the sinks first.
void WalkTable(const ListSettings& settings, const RunMoment& moment, TopTable& top, ListTotals& totals,
               SinkThreads& outputs) {
  const std::string boards = settings.BoardsPath.str();
  platform::RefuseNulName(boards, platform::IoOperation::kOpen, "the setting BoardsPath");
  platform::RecordFile table;
  OpenOrStop(table, BoardsTableName(boards), BoardsTableShownName(boards), common::RecordSize<AreaRecord>());
  AreaBatch* batch = &outputs.NextBatch();
  try {
    for (std::int64_t number = 0; !table.Eof(); ++number) {
      if (batch->Full()) {
        outputs.PostBatch();
        batch = &outputs.NextBatch();
      }
      AreaRecord area;
      ReadRecord(table, area);
      const std::size_t first = batch->files.size();
      const std::int64_t size_blocks = ReadArea(area, number, moment, batch->files);
      const std::span<const ListedFile> files(batch->files.data() + first, batch->files.size() - first);
      // Ranked in listing order, before any output shows the area.
      for (const ListedFile& f : files) {
        RankFile(top, f.downloads, f.entry.FileName.view(), area.AreaName.view(), number + 1);
        totals.downloads += f.downloads;
        totals.new_files += f.is_new ? 1 : 0;
      }
      ++totals.areas;
      totals.files += static_cast<std::int64_t>(files.size());
      totals.size_blocks += size_blocks;
      batch->areas.push_back({area, number + 1, first, files.size(), size_blocks});
    }
    table.Close();
  } catch (const SinkThreads::OutputStopped&) {
    throw;
  } catch (...) {
    outputs.PostBatch();
    throw;
  }
  outputs.PostBatch();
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

void WalkAreas(const ListSettings& settings, TopTable& top, std::span<ListSink* const> sinks, SinkCalls calls) {
  const RunMoment moment = MomentNow(settings.NewFileDays);
  SinkThreads outputs(sinks, moment, calls);
  ListTotals totals;
  std::exception_ptr stopped;
  try {
    CopyHeader(settings.HeaderFile.str(), outputs);
    WalkTable(settings, moment, top, totals, outputs);
  } catch (...) {
    stopped = std::current_exception();
  }
  outputs.Finish(stopped, totals, top);
}

}  // namespace quorvane
