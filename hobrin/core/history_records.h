// FrontDoor's records this program writes: one call of the inbound history
// (inbound.his) and the start of the last-call record (lastcall.fd).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/record_layout.h"
#include "common/short_string.h"
#include "hobrin/core/caller_data.h"

namespace hobrin {

// One record of inbound.his. For the mailer's own calls the words at 12 to 18
// are the caller's zone:net/node.point address and the word at 100 the cost;
// a BBS call puts its phone groups where net and node go and zeros elsewhere.
struct HistoryRecord {
  std::uint16_t Year = 0;
  std::uint16_t Month = 0;
  std::uint16_t Day = 0;
  std::uint16_t Hour = 0;
  std::uint16_t Minute = 0;
  std::uint16_t Second = 0;
  std::uint16_t Zone = 0;
  std::int16_t PhoneGroupA = 0;
  std::int16_t PhoneGroupB = 0;
  std::uint16_t Point = 0;
  common::ShortString<30> CallerName;
  common::ShortString<38> CallerCity;
  std::uint16_t OnlineSeconds = 0;  // modulo 65536
  std::int32_t BytesUp = 0;
  std::int32_t BytesDown = 0;
  std::uint16_t Cost = 0;
};
inline constexpr std::size_t kHistoryRecordSize = 102;

// The first 84 bytes of lastcall.fd's first record; the mailer keeps the rest.
struct LastCallBlock {
  common::ShortString<30> CallerName;
  common::ShortString<40> CallerCity;
  std::uint16_t Unused72 = 0;
  std::int16_t PhoneGroupA = 0;
  std::int16_t PhoneGroupB = 0;
  std::uint16_t Unused78 = 0;
  std::int32_t CallTime = 0;  // seconds since 1970
};
inline constexpr std::size_t kLastCallBlockSize = 84;
inline constexpr std::size_t kLastCallRecordSize = 224;

// Name, " (User #", the user number exactly as read, ")", cut to 30.
std::string HistoryName(const CallerData& caller);

// The caller's texts and phone groups in both records; numbers left 0.
HistoryRecord HistoryRecordFor(const CallerData& caller);
LastCallBlock LastCallBlockFor(const HistoryRecord& record);

// lastcall.fd's first record with the block over its first 84 bytes.
void PutLastCallBlock(const LastCallBlock& block, std::array<std::uint8_t, kLastCallRecordSize>& record);

}  // namespace hobrin

// clang-format off
BBS_RECORD_LAYOUT(hobrin::HistoryRecord, hobrin::kHistoryRecordSize,
                  common::At(0, &hobrin::HistoryRecord::Year),
                  common::At(2, &hobrin::HistoryRecord::Month),
                  common::At(4, &hobrin::HistoryRecord::Day),
                  common::At(6, &hobrin::HistoryRecord::Hour),
                  common::At(8, &hobrin::HistoryRecord::Minute),
                  common::At(10, &hobrin::HistoryRecord::Second),
                  common::At(12, &hobrin::HistoryRecord::Zone),
                  common::At(14, &hobrin::HistoryRecord::PhoneGroupA),
                  common::At(16, &hobrin::HistoryRecord::PhoneGroupB),
                  common::At(18, &hobrin::HistoryRecord::Point),
                  common::At(20, &hobrin::HistoryRecord::CallerName),
                  common::At(51, &hobrin::HistoryRecord::CallerCity),
                  common::At(90, &hobrin::HistoryRecord::OnlineSeconds),
                  common::At(92, &hobrin::HistoryRecord::BytesUp),
                  common::At(96, &hobrin::HistoryRecord::BytesDown),
                  common::At(100, &hobrin::HistoryRecord::Cost));
BBS_RECORD_LAYOUT(hobrin::LastCallBlock, hobrin::kLastCallBlockSize,
                  common::At(0, &hobrin::LastCallBlock::CallerName),
                  common::At(31, &hobrin::LastCallBlock::CallerCity),
                  common::At(72, &hobrin::LastCallBlock::Unused72),
                  common::At(74, &hobrin::LastCallBlock::PhoneGroupA),
                  common::At(76, &hobrin::LastCallBlock::PhoneGroupB),
                  common::At(78, &hobrin::LastCallBlock::Unused78),
                  common::At(80, &hobrin::LastCallBlock::CallTime));
// clang-format on
