// The records written for a call and the settings block, byte by byte.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <array>

#include "common/record_layout.h"
#include "hobrin/app/executable_settings.h"
#include "hobrin/core/history_records.h"
#include "hobrin/core/node_state.h"
#include "hobrin/core/run_history.h"
#include "hobrin/core/settings_block.h"
#include "tests/support/stop_of.h"

namespace {

struct NameCase {
  std::string name, user_number, expected;
};

class HistoryNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(HistoryNames, CarryTheUserNumberWhileItFits) {
  hobrin::CallerData caller;
  caller.CallerName = GetParam().name;
  caller.UserNumberText = GetParam().user_number;
  EXPECT_EQ(hobrin::HistoryName(caller), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, HistoryNames,
                         ::testing::Values(NameCase{"JOHN SMITH", "15", "JOHN SMITH (User #15)"},
                                           NameCase{std::string(28, 'N'), "15", std::string(28, 'N') + " ("},
                                           NameCase{std::string(30, 'N'), "15", std::string(30, 'N')},
                                           NameCase{"JO", " 15 ", "JO (User # 15 )"}, NameCase{"", "", " (User #)"},
                                           NameCase{"ANNA", std::string(40, '9'),
                                                    "ANNA (User #" + std::string(18, '9')}));

TEST(HistoryRecord, FieldsLieWhereTheMailerReadsThem) {
  hobrin::HistoryRecord r;
  r.Year = 0x0102;
  r.Second = 0x0B0C;
  r.PhoneGroupA = -2;
  r.PhoneGroupB = 0x1234;
  r.CallerName = "AB";
  r.CallerCity = "C";
  r.OnlineSeconds = 0xFFFE;
  r.BytesUp = -1;
  r.BytesDown = 0x01020304;
  std::array<std::uint8_t, 102> b{};
  b.fill(0xEE);
  common::Encode(r, b);
  EXPECT_EQ(b[0], 0x02);
  EXPECT_EQ(b[1], 0x01);
  EXPECT_EQ(b[10], 0x0C);
  EXPECT_EQ(b[12], 0);
  EXPECT_EQ(b[13], 0);
  EXPECT_EQ(b[14], 0xFE);
  EXPECT_EQ(b[15], 0xFF);
  EXPECT_EQ(b[16], 0x34);
  EXPECT_EQ(b[18], 0);
  EXPECT_EQ(b[20], 2);
  EXPECT_EQ(b[21], 'A');
  EXPECT_EQ(b[51], 1);
  EXPECT_EQ(b[52], 'C');
  EXPECT_EQ(b[90], 0xFE);
  EXPECT_EQ(b[92], 0xFF);
  EXPECT_EQ(b[95], 0xFF);
  EXPECT_EQ(b[96], 0x04);
  EXPECT_EQ(b[99], 0x01);
  EXPECT_EQ(b[100], 0);
  EXPECT_EQ(b[101], 0);
}

TEST(LastCallBlock, CoversOnlyTheFirst84BytesOfTheRecord) {
  std::array<std::uint8_t, 224> record{};
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(i);
  hobrin::CallerData caller;
  caller.CallerName = "JOHN";
  caller.UserNumberText = "1";
  caller.CallerCity = std::string(38, 'c');
  caller.PhoneGroupA = 555;
  caller.PhoneGroupB = 1234;
  hobrin::LastCallBlock block = hobrin::LastCallBlockFor(hobrin::HistoryRecordFor(caller));
  block.CallTime = 0x11223344;
  hobrin::PutLastCallBlock(block, record);
  EXPECT_EQ(record[0], 14);  // "JOHN (User #1)"
  EXPECT_EQ(record[31], 38);
  EXPECT_EQ(record[32], 'c');
  EXPECT_EQ(record[72], 0);
  EXPECT_EQ(record[73], 0);
  EXPECT_EQ(record[74], 555 & 0xFF);
  EXPECT_EQ(record[76], 1234 & 0xFF);
  EXPECT_EQ(record[78], 0);
  EXPECT_EQ(record[80], 0x44);
  EXPECT_EQ(record[83], 0x11);
  for (std::size_t i = 84; i < record.size(); ++i) ASSERT_EQ(record[i], i) << i;
}

TEST(SettingsBlock, PatchReplacesOnlyTheBlockFoundByItsMarker) {
  hobrin::SettingsBlock block = hobrin::LoadedSettings();
  std::vector<std::uint8_t> exe(3000, 0x5A);
  const auto shipped = hobrin::SettingsBlockBytes(block);
  std::copy(shipped.begin(), shipped.end(), exe.begin() + 1000);
  block.FdPath = "D:\\MAIL\\";
  ASSERT_TRUE(hobrin::PatchSettingsBlock(exe, block));
  EXPECT_EQ(exe.size(), 3000u);
  EXPECT_EQ(hobrin::FindSettingsBlock(exe), 1000);
  EXPECT_EQ(common::Decode<hobrin::SettingsBlock>(std::span<const std::uint8_t>(exe).subspan(1000, 833)).FdPath.view(),
            "D:\\MAIL\\");
  for (std::size_t i = 0; i < 1000; ++i) ASSERT_EQ(exe[i], 0x5A);
  for (std::size_t i = 1833; i < 3000; ++i) ASSERT_EQ(exe[i], 0x5A);

  std::vector<std::uint8_t> no_marker(3000, 0x5A);
  EXPECT_FALSE(hobrin::PatchSettingsBlock(no_marker, block));
  EXPECT_EQ(no_marker, std::vector<std::uint8_t>(3000, 0x5A));
  // A marker too near the end to hold a whole block is no block.
  std::vector<std::uint8_t> cut(exe.begin(), exe.begin() + 1500);
  EXPECT_EQ(hobrin::FindSettingsBlock(cut), -1);
}

struct StateCase {
  std::string text;
  std::uint16_t time;
  std::int32_t up, down;
  std::int64_t record;
  bool complete;  // four numbers, the last one ended
};

class NodeStateRead : public ::testing::TestWithParam<StateCase> {};

TEST_P(NodeStateRead, TakesOneNumberFromEachLine) {
  common::StringLineReader in(GetParam().text);
  const hobrin::NodeState s = hobrin::ReadNodeState(in, "bbs1.inf");
  EXPECT_EQ(s.LogonTime, GetParam().time);
  EXPECT_EQ(s.LogonBytesUp, GetParam().up);
  EXPECT_EQ(s.LogonBytesDown, GetParam().down);
  EXPECT_EQ(s.RecordIndex, GetParam().record);
  EXPECT_EQ(s.Complete, GetParam().complete) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(States, NodeStateRead,
                         ::testing::Values(StateCase{"1000\r\n1536\r\n-2048\r\n7\r\n", 1000, 1536, -2048, 7, true},
                                           StateCase{"", 0, 0, 0, 0, false}, StateCase{"65\r\n", 65, 0, 0, 0, false},
                                           StateCase{"70000\r\n0\r\n0\r\n70000\r\n", 4464, 0, 0, 70000, true},
                                           StateCase{"1 extra\r\n2\n3\r4\r\n", 1, 2, 3, 4, true},
                                           StateCase{"$FF\r\n-$10\r\n2147483647\r\n-1\r\n", 255, -16, 2147483647, -1,
                                                     true},
                                           // Cut inside the last number: 12 written, 1 left.
                                           StateCase{"1000\r\n0\r\n0\r\n1", 1000, 0, 0, 1, false},
                                           StateCase{"1000\r\n0\r\n0\r\n1\x1a", 1000, 0, 0, 1, false},
                                           StateCase{"1000\r\n0\r\n0\r\n0\r\n", 1000, 0, 0, 0, true},
                                           StateCase{"1000\r\n0\r\n0\r\n", 1000, 0, 0, 0, false}));

TEST(NodeStateStop, ANumberBeyondTheLongintRangeStopsWith106) {
  common::StringLineReader in("1\r\n2\r\n3\r\n4294967296\r\n");
  const auto stop = testsupport::StopOf([&in] { hobrin::ReadNodeState(in, "bbs1.inf"); });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->failure.error, 106);
  EXPECT_EQ(stop->failure.file, "bbs1.inf");
}

TEST(NodeStateFileName, IsBbsNodeInf) {
  EXPECT_EQ(hobrin::StateFileName("3"), "bbs3.inf");
  EXPECT_EQ(hobrin::StateFileName(""), "bbs.inf");
}

// A node text that would name a file elsewhere never becomes a name: the
// refusal (error 3) names the file it would have been.
TEST(NodeStateFileName, RefusesATextThatLeavesTheFolder) {
  for (const char* node : {"/x", "..\\x", "C:x", "1/../../x"}) {
    const auto stop = testsupport::StopOf([node] { hobrin::StateFileName(node); });
    ASSERT_TRUE(stop) << node;
    EXPECT_EQ(stop->failure.error, 3) << node;
    EXPECT_EQ(stop->failure.file, std::string("bbs") + node + ".inf") << node;
  }
}

}  // namespace

namespace {

// The tests' shorter lock wait only ever shortens it; anything else leaves
// the full wait of a real run.
TEST(HistoryLockWait, ATestSettingOnlyShortensTheWait) {
  struct Case {
    const char* value;  // nullptr: not set
    long long ms;
  };
  for (const Case c : {Case{nullptr, 15000}, Case{"300", 300}, Case{"0", 0}, Case{"15000", 15000}, Case{"99999", 15000},
                       Case{"-5", 15000}, Case{"3s", 15000}, Case{"", 15000}}) {
    if (c.value) ::setenv("BBS_TEST_LOCK_WAIT_MS", c.value, 1);
    else ::unsetenv("BBS_TEST_LOCK_WAIT_MS");
    EXPECT_EQ(hobrin::HistoryLockWait().count(), c.ms) << (c.value ? c.value : "(not set)");
  }
  ::unsetenv("BBS_TEST_LOCK_WAIT_MS");
}

}  // namespace
