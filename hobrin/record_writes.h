// Writes into FrontDoor's shared files that leave whole records behind when
// the host fails part-way: every node and the mailer read these files next,
// and a torn record stops them all.
#pragma once

#include <cstdint>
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
// was before the run.
[[noreturn]] void WithdrawAppend(platform::RecordFile& file, std::int64_t count, platform::Failure failure,
                                 std::source_location where = std::source_location::current());

// Writes `record` over record `index`, whose bytes until now are `old`. When
// the write fails, `old` is written back before the run ends with error 101,
// so the record is the old one, not a mix of both.
void RewriteRecord(platform::RecordFile& file, std::int64_t index, std::span<const std::uint8_t> record,
                   std::span<const std::uint8_t> old,
                   std::source_location where = std::source_location::current());

}  // namespace hobrin
