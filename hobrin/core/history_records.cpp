/*
 * Fills the history record from the caller's data and derives the last-call block from that
 * record, so both carry the same shortened name.
 */
#include "hobrin/core/history_records.h"

#include <span>

namespace hobrin {

std::string HistoryName(const CallerData& caller) {
  std::string name = caller.CallerName.str() + " (User #" + caller.UserNumberText.str() + ")";
  // A 20-character name with user number 123 makes 32 characters, so the final "3)" is lost.
  if (name.size() > 30) name.resize(30);
  return name;
}

HistoryRecord HistoryRecordFor(const CallerData& caller) {
  HistoryRecord r;
  r.CallerName = HistoryName(caller);
  r.CallerCity = caller.CallerCity.view();
  r.PhoneGroupA = caller.PhoneGroupA;
  r.PhoneGroupB = caller.PhoneGroupB;
  return r;
}

LastCallBlock LastCallBlockFor(const HistoryRecord& record) {
  LastCallBlock b;
  b.CallerName = record.CallerName.view();
  b.CallerCity = record.CallerCity.view();
  b.PhoneGroupA = record.PhoneGroupA;
  b.PhoneGroupB = record.PhoneGroupB;
  return b;
}

void PutLastCallBlock(const LastCallBlock& block, std::array<std::uint8_t, kLastCallRecordSize>& record) {
  // Only the first 84 bytes are encoded over; the other 140 stay as the caller passed them in.
  common::Encode(block, std::span<std::uint8_t>(record).first(kLastCallBlockSize));
}

}  // namespace hobrin
