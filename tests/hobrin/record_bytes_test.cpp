// The host BBS's records that Hobrin reads and its own settings block,
// pinned by bytes placed by hand, so that a wrong offset in a layout table
// cannot pass because the fixtures use the same table as the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/real48.h"
#include "hobrin/core/bbs_records.h"
#include "hobrin/core/settings_block.h"
#include "tests/support/hand_bytes.h"

namespace {

using testsupport::ExpectEncodesBack;
using testsupport::Painted;
using testsupport::Put;
using testsupport::PutText;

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
  Put(b, 452, {0x81, 0, 0, 0, 0, 0x00});  // 1.0
  Put(b, 458, {0x82, 0, 0, 0, 0, 0x60});  // 3.5
  const auto u = common::Decode<hobrin::UserRecord>(b);
  EXPECT_EQ(common::Real48ToDouble(u.UploadK), 1.0);
  EXPECT_EQ(common::Real48ToDouble(u.DownloadK), 3.5);
  ExpectEncodesBack<hobrin::UserRecord>(b);
}

// The block by hand, twice: as the program ships it (zeros wherever no text
// is), and with every other byte painted and the last reserved byte set, so
// the bytes past each text's length and the reserved ones are seen carried.
TEST(RecordBytes, SettingsBlock) {
  struct Row {
    const char* what;
    std::uint8_t background;
    std::uint8_t last_byte;
    bool shipped;
  };
  for (const Row& row : {Row{"shipped", 0x00, 0x00, true}, Row{"painted", testsupport::kUnusedByte, 0x42, false}}) {
    SCOPED_TRACE(row.what);
    std::vector<std::uint8_t> b(833, row.background);
    PutText(b, 0, "I.D-AREA");
    PutText(b, 45, "C:\\FD\\");
    PutText(b, 301, "C:\\BBS\\");
    PutText(b, 557, "door.sys");
    Put(b, 832, {row.last_byte});
    const auto s = common::Decode<hobrin::SettingsBlock>(b);
    EXPECT_EQ(s.Marker.view(), "I.D-AREA");
    EXPECT_EQ(s.FdPath.view(), "C:\\FD\\");
    EXPECT_EQ(s.BbsPath.view(), "C:\\BBS\\");
    EXPECT_EQ(s.DropFileName.view(), "door.sys");
    EXPECT_EQ(s.Reserved.back(), row.last_byte);
    // The block is found by its marker bytes, 08h then the eight characters.
    std::vector<std::uint8_t> exe(2000, 0x00);
    std::copy(b.begin(), b.end(), exe.begin() + 700);
    EXPECT_EQ(hobrin::FindSettingsBlock(exe), 700);
    const auto bytes = hobrin::SettingsBlockBytes(s);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), b);
    // The program ships with the default directories, byte for byte.
    if (row.shipped) {
      const auto loaded = hobrin::SettingsBlockBytes(hobrin::LoadedSettings());
      EXPECT_EQ(std::vector<std::uint8_t>(loaded.begin(), loaded.end()), b);
    }
  }
}

}  // namespace
