// The host BBS's records that Hobrin reads and its own settings block,
// pinned by bytes placed by hand, so that a wrong offset in a layout table
// cannot pass because the fixtures use the same table as the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "common/real48.h"
#include "hobrin/bbs_records.h"
#include "hobrin/settings_block.h"

namespace {

constexpr std::uint8_t kUnused = 0xEE;

std::vector<std::uint8_t> Painted(std::size_t size) { return std::vector<std::uint8_t>(size, kUnused); }

void Put(std::vector<std::uint8_t>& b, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t v : bytes) b.at(at++) = v;
}

void PutText(std::vector<std::uint8_t>& b, std::size_t at, const char* text) {
  std::size_t n = 0;
  while (text[n]) ++n;
  b.at(at) = static_cast<std::uint8_t>(n);
  for (std::size_t i = 0; i < n; ++i) b.at(at + 1 + i) = static_cast<std::uint8_t>(text[i]);
}

template <typename Record>
void ExpectEncodesBack(const std::vector<std::uint8_t>& hand) {
  const auto record = common::Decode<Record>(hand);
  std::vector<std::uint8_t> fresh = Painted(hand.size());
  common::Encode(record, std::span<std::uint8_t>(fresh));
  for (std::size_t i = 0; i < hand.size(); ++i)
    if (fresh[i] != hand[i]) {
      EXPECT_EQ(fresh[i], kUnused) << "byte " << i << " written though no field holds it";
    }
  std::vector<std::uint8_t> again = hand;
  common::Encode(record, std::span<std::uint8_t>(again));
  EXPECT_EQ(again, hand);
}

TEST(RecordBytes, StatusRecordAroundTheUserDirectory) {
  auto b = Painted(6253);
  Put(b, 813, {0x00});  // the byte before the field is not part of it
  PutText(b, 814, "C:\\RA\\MSGBASE\\");
  const auto s = common::Decode<hobrin::StatusRecord>(b);
  EXPECT_EQ(s.UserDatabasePath.view(), "C:\\RA\\MSGBASE\\");
  // A length byte of 255 takes the whole field, up to byte 1069.
  Put(b, 814, {255});
  Put(b, 1069, {'Z'});
  Put(b, 1070, {'!'});
  const auto full = common::Decode<hobrin::StatusRecord>(b);
  ASSERT_EQ(full.UserDatabasePath.size(), 255u);
  EXPECT_EQ(full.UserDatabasePath.view().back(), 'Z');
  ExpectEncodesBack<hobrin::StatusRecord>(b);
}

TEST(RecordBytes, UserRecordAroundItsTotals) {
  auto b = Painted(585);
  Put(b, 452, {0x81, 0, 0, 0, 0, 0x00});     // 1.0
  Put(b, 458, {0x82, 0, 0, 0, 0, 0x60});     // 3.5
  const auto u = common::Decode<hobrin::UserRecord>(b);
  EXPECT_EQ(common::Real48ToDouble(u.UploadK), 1.0);
  EXPECT_EQ(common::Real48ToDouble(u.DownloadK), 3.5);
  ExpectEncodesBack<hobrin::UserRecord>(b);
}

TEST(RecordBytes, SettingsBlock) {
  auto b = Painted(833);
  PutText(b, 0, "I.D-AREA");
  PutText(b, 45, "C:\\FD\\");
  PutText(b, 301, "C:\\BBS\\");
  PutText(b, 557, "door.sys");
  Put(b, 832, {0x42});
  const auto s = common::Decode<hobrin::SettingsBlock>(b);
  EXPECT_EQ(s.Marker.view(), "I.D-AREA");
  EXPECT_EQ(s.FdPath.view(), "C:\\FD\\");
  EXPECT_EQ(s.BbsPath.view(), "C:\\BBS\\");
  EXPECT_EQ(s.DropFileName.view(), "door.sys");
  EXPECT_EQ(s.Reserved.back(), 0x42);
  // The block is found by its marker bytes, 08h then the eight characters.
  std::vector<std::uint8_t> exe(2000, 0x00);
  std::copy(b.begin(), b.end(), exe.begin() + 700);
  EXPECT_EQ(hobrin::FindSettingsBlock(exe), 700);
  const auto bytes = hobrin::SettingsBlockBytes(s);
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), b);
}

}  // namespace
