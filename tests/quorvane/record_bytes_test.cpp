// The host BBS's records and FList.cnf, pinned by bytes placed by hand, so
// that a wrong offset in a layout table cannot pass because the fixtures
// write test files with the same table the programs read them with.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "quorvane/core/area_records.h"
#include "quorvane/core/list_settings.h"
#include "tests/support/hand_bytes.h"

namespace {

using testsupport::ExpectEncodesBack;
using testsupport::Painted;
using testsupport::Put;
using testsupport::PutText;

TEST(RecordBytes, AreaRecord) {
  auto b = Painted(132);
  PutText(b, 0, "Utilities");
  PutText(b, 40, "UTILS");
  PutText(b, 49, "C:\\BBS\\FILES\\");
  Put(b, 128, {200});
  const auto r = common::Decode<quorvane::AreaRecord>(b);
  EXPECT_EQ(r.AreaName.view(), "Utilities");
  EXPECT_EQ(r.DirName.view(), "UTILS");
  EXPECT_EQ(r.AreaPath.view(), "C:\\BBS\\FILES\\");
  EXPECT_EQ(r.SecurityLevel, 200);
  ExpectEncodesBack<quorvane::AreaRecord>(b);
}

TEST(RecordBytes, DirEntry) {
  auto b = Painted(147);
  PutText(b, 0, "PKZ204G.EXE");
  PutText(b, 13, "The archiver");
  Put(b, 92, {0xFE, 0xFF});  // -2 downloads: the count is signed
  Put(b, 95, {0x34, 0x12});  // 0x1234 blocks of 128 bytes
  Put(b, 135, {'0', '3', '/', '1', '5', '/', '9', '3'});
  const auto e = common::Decode<quorvane::DirEntry>(b);
  EXPECT_EQ(e.FileName.view(), "PKZ204G.EXE");
  EXPECT_EQ(e.Description.view(), "The archiver");
  EXPECT_EQ(e.Downloads, -2);
  EXPECT_EQ(e.SizeBlocks, 0x1234);
  EXPECT_EQ(std::string(e.FileDate.begin(), e.FileDate.end()), "03/15/93");
  ExpectEncodesBack<quorvane::DirEntry>(b);
}

TEST(RecordBytes, ListSettings) {
  auto b = Painted(210);
  PutText(b, 0, "C:\\BBS\\");
  PutText(b, 41, "C:\\BBS\\HEADER.TXT");
  PutText(b, 92, "C:\\CLR\\");
  PutText(b, 133, "C:\\MSG\\");
  Put(b, 174, {14});
  Put(b, 175, {0x01});
  Put(b, 209, {0x7F});
  const auto s = common::Decode<quorvane::ListSettings>(b);
  EXPECT_EQ(s.BoardsPath.view(), "C:\\BBS\\");
  EXPECT_EQ(s.HeaderFile.view(), "C:\\BBS\\HEADER.TXT");
  EXPECT_EQ(s.ClrListPath.view(), "C:\\CLR\\");
  EXPECT_EQ(s.MsgListPath.view(), "C:\\MSG\\");
  EXPECT_EQ(s.NewFileDays, 14);
  EXPECT_EQ(s.Reserved.front(), 0x01);
  EXPECT_EQ(s.Reserved.back(), 0x7F);
  ExpectEncodesBack<quorvane::ListSettings>(b);
}

}  // namespace
