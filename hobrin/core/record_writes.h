// Writes into FrontDoor's shared files that leave whole records behind when
// the host fails part-way: every node and the mailer read these files next,
// and a torn record stops them all.
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>
#include <span>
#include <string_view>

#include "platform/record_file.h"
#include "platform/failure.h"

namespace hobrin {

// Writes `record` after the `count` whole records the file held when it was
// counted (under the history lock). When the write fails, the file is cut
// back to those records before the run ends with error 101.
void AppendRecord(platform::RecordFile& file, std::int64_t count, std::span<const std::uint8_t> record,
                  std::source_location where = std::source_location::current());

// A later write of the run, `failure`, failed after a record was appended
// after the file's `count` records: the file is cut back to those records
// before the run ends with that failure's report, so the history is as it
// was before the run. `others_as_they_were`: the failed write left the rest
// of FrontDoor's files as they were, and the report may say so.
[[noreturn]] void WithdrawAppend(platform::RecordFile& file, std::int64_t count, platform::Failure failure,
                                 bool others_as_they_were = true,
                                 std::source_location where = std::source_location::current());

// A rewrite that failed: the failure, its reason saying what became of the
// record, and whether the old record was put back.
struct RewriteFailure {
  platform::Failure failure;
  bool put_back = false;
};

// Writes `record` over record `index`, whose bytes until now are `old`. When
// the write fails, `old` is written back and the failure handed back, for a
// run that has more to undo before it ends.
std::optional<RewriteFailure> TryRewriteRecord(platform::RecordFile& file, std::int64_t index,
                                               std::span<const std::uint8_t> record, std::span<const std::uint8_t> old,
                                               std::source_location where = std::source_location::current());

// TryRewriteRecord, ending the run with error 101 when the write fails: the
// record is then the old one, not a mix of both.
void RewriteRecord(platform::RecordFile& file, std::int64_t index, std::span<const std::uint8_t> record,
                   std::span<const std::uint8_t> old, std::source_location where = std::source_location::current());

}  // namespace hobrin
