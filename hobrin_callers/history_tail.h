// The last records of inbound.his, read from its end: the cost of a run
// follows how many calls it shows, not how long the history has grown. The
// file is opened for reading alone; the mailer and the nodes keep writing it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "hobrin/core/history_records.h"

namespace hobrin_callers {

struct RawRecord {
  std::int64_t number = 0;  // counted from 0, as the state files count
  std::array<std::uint8_t, hobrin::kHistoryRecordSize> bytes{};
};

class HistoryTail {
 public:
  // Throws platform::RunFailure when the file cannot be opened or sized.
  explicit HistoryTail(std::string host_path);
  ~HistoryTail();
  HistoryTail(const HistoryTail&) = delete;
  HistoryTail& operator=(const HistoryTail&) = delete;

  const std::string& Name() const { return name_; }
  // Whole records, and the bytes of a partial one after them (a record
  // still being appended, or one a failed write cut short).
  std::int64_t WholeRecords() const { return whole_; }
  std::int64_t PartialBytes() const { return partial_; }
  // Records [first, first + count), oldest first. Throws RunFailure when the
  // read fails or the file shrank under it.
  std::vector<RawRecord> Read(std::int64_t first, std::int64_t count) const;

 private:
  std::string name_;
  int fd_ = -1;
  std::int64_t whole_ = 0;
  std::int64_t partial_ = 0;
};

}  // namespace hobrin_callers
