// The one walk over the file areas: the header text, FBOARDS.DAT and each
// area's .DIR file are read once, and every area with all its files is
// handed to each output (FList.txt, the exports) and every file to the
// top-10 ranking. One area's entries are held at a time, so memory grows
// with the largest area, never with the whole installation.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/failure.h"
#include "platform/text_file.h"
#include "quorvane/core/area_records.h"
#include "quorvane/core/list_settings.h"
#include "quorvane/core/top_table.h"

namespace quorvane {

// The longest header text a run copies (the bytes before a 1Ah, or the whole
// file); a longer one stops it (error 5).
inline constexpr std::uint64_t kMostHeaderBytes = 1024 * 1024;

// The run's reading of the header file, for the run's copy and for --check
// alike: opened, bounded to kMostHeaderBytes of text, and read line by line
// (79 characters each) until AtEnd. The failure of an open that fails;
// reading past the bound throws platform::RunFailure (error 5).
std::optional<platform::Failure> OpenHeader(platform::TextInput& header, std::string_view name);
std::string ReadHeaderLine(platform::TextInput& header);

struct ListedFile {
  DirEntry entry;
  std::int16_t downloads = 0;  // as listed and ranked (ListedDownloads)
  bool is_new = false;
};

struct AreaListing {
  const AreaRecord& area;
  std::int64_t number;  // its place in FBOARDS.DAT, from 1
  std::span<const ListedFile> files;
  std::int64_t size_blocks;  // the sum of the files' SizeBlocks
  std::int64_t Kb() const { return size_blocks * 128 / 1024; }
};

struct ListTotals {
  std::int64_t areas = 0;
  std::int64_t files = 0;
  std::int64_t size_blocks = 0;
  std::int64_t downloads = 0;  // as listed
  std::int64_t new_files = 0;
};

// The moment of the run, read once: every file's age counts from it.
struct RunMoment {
  platform::DosDateTime clock;
  std::int32_t today_number;  // DayNumber of its date
  std::uint8_t new_file_days;
};

// An output of the walk. Calls come in this order: Begin, HeaderLine for each
// header line, Area for each area, End. Each throws platform::RunFailure
// when its file cannot be written.
class ListSink {
 public:
  // End writes and closes the output; a sink destroyed before it (a stop
  // on its way up) abandons its output, which its batch then removes.
  virtual ~ListSink() = default;
  virtual void Begin(const RunMoment& /*moment*/) {}
  // A line of the header file as read (CP437, without its line end).
  virtual void HeaderLine(std::string_view line) = 0;
  virtual void Area(const AreaListing& listing) = 0;
  // After the last area; the top-10 table is complete.
  virtual void End(const ListTotals& totals, const TopTable& top) = 0;
};

// How the walk calls its sinks: each on a thread of its own (sink_threads.h),
// or all in turn on the walk's; the bytes and the failures are the same.
enum class SinkCalls { kOnThreads, kInTurn };

// Reads the inputs `settings` name and hands them to `sinks`, ranking every
// file into `top` (RankFile) before the sinks see its area. Throws
// FileNotFound for an input that cannot be opened, platform::RunFailure for
// a failed read, or what a sink threw.
void WalkAreas(const ListSettings& settings, TopTable& top, std::span<ListSink* const> sinks,
               SinkCalls calls = SinkCalls::kOnThreads);

}  // namespace quorvane
