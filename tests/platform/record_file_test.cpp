#include "platform/record_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>

#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "tests/support/stop_of.h"

namespace platform {
namespace {

using fixtures::ReadFile;
using fixtures::ScratchDir;
using fixtures::WriteFile;

TEST(RecordFile, ReadsWholeRecordsUntilTheEnd) {
  ScratchDir dir;
  WriteFile(dir / "DATA.DAT", "abcdefghi");
  RecordFile f;
  f.Open("data.dat", 3);
  std::string seen;
  std::array<std::uint8_t, 3> rec{};
  while (!f.Eof()) {
    f.Read(rec);
    seen.append(rec.begin(), rec.end());
    seen += '|';
  }
  EXPECT_EQ(seen, "abc|def|ghi|");
  f.Close();
}

TEST(RecordFile, TryOpenReportsDosErrors) {
  ScratchDir dir;
  WriteFile(dir / "ro.dat", "x");
  ::chmod((dir / "ro.dat").c_str(), 0444);
  std::filesystem::create_directory(dir / "sub");
  RecordFile f;
  const auto error_of = [&f](const char* name) { return f.TryOpen(name, 1).value_or(platform::Failure{}).error; };
  EXPECT_EQ(error_of("none.dat"), 2);
  EXPECT_EQ(error_of("nodir\\none.dat"), 3);
  EXPECT_EQ(error_of("sub"), 5);
  if (::geteuid() != 0) {  // root may write anything
    EXPECT_EQ(error_of("ro.dat"), 5);
  }
}

TEST(RecordFile, SeekAndWritePatchInPlace) {
  ScratchDir dir;
  WriteFile(dir / "his.dat", "AAAABBBBCCCC");
  RecordFile f;
  f.Open("HIS.DAT", 4);
  std::array<std::uint8_t, 4> rec{};
  f.Read(rec);  // fill the read-ahead, then patch behind it
  f.Seek(1);
  const std::array<std::uint8_t, 4> patch = {'x', 'y', 'z', 'w'};
  f.Write(patch);
  f.Read(rec);
  EXPECT_EQ(std::string(rec.begin(), rec.end()), "CCCC");
  f.Seek(3);
  f.Write(patch);
  f.Close();
  EXPECT_EQ(ReadFile(dir / "his.dat"), "AAAAxyzwCCCCxyzw");
}

// A write the host refuses comes back to the caller with the host's words,
// the position where it was, so the caller can repair the file first; a cut
// takes the file back to whole records.
TEST(RecordFile, AFailedWriteIsReportedAndTheFileCanBeCutBack) {
  ScratchDir dir;
  WriteFile(dir / "his.dat", "AAAABBBBCC");
  RecordFile f;
  f.Open("his.dat", 4);
  const auto cut = f.TryTruncate(8);
  ASSERT_FALSE(cut) << cut->reason;
  EXPECT_EQ(ReadFile(dir / "his.dat"), "AAAABBBB");
  f.Seek(2);
  const std::array<std::uint8_t, 4> rec = {'C', 'C', 'C', 'C'};
  const auto written = f.TryWrite(rec);
  ASSERT_FALSE(written) << written->reason;
  EXPECT_EQ(f.Position(), 12);
  EXPECT_EQ(f.ByteSize(), 12);
  f.Close();
  const auto closed = f.TryWrite(rec);
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->reason, "file is not open");
  EXPECT_TRUE(f.TryTruncate(0));

  // /dev/full takes no byte: every write fails with "no space".
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this host";
  RecordFile full;
  full.Open("/dev/full", 4);
  full.Seek(3);
  const auto refused = full.TryWrite(rec);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->error, 101);
  EXPECT_EQ(refused->reason, "No space left on device");
  EXPECT_EQ(full.Position(), 12) << "the position stays where the write began";
}

// Record files are opened shared: the host BBS, the mailer and other copies
// of our programs keep using them, and two opens see each other's writes.
TEST(RecordFile, TwoOpensOfOneFileSeeEachOthersWrites) {
  fixtures::ScratchDir dir;
  fixtures::WriteFile(dir / "shared.dat", std::string(8, '\0'));
  RecordFile a, b;
  a.Open("shared.dat", 4);
  b.Open("SHARED.DAT", 4);
  const std::array<std::uint8_t, 4> record = {1, 2, 3, 4};
  a.Seek(1);
  a.Write(record);
  std::array<std::uint8_t, 4> seen{};
  b.Seek(1);
  b.Read(seen);
  EXPECT_EQ(seen, record);
}

TEST(RecordFileStop, AWriteThatCannotCompleteIsError101) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this host";
  auto write_one = [] {
    RecordFile f;
    f.Open("/dev/full", 4);
    const std::array<std::uint8_t, 4> rec{};
    f.Write(rec);
  };
  const auto stop = testsupport::StopOf(write_one);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->failure.error, 101);
  EXPECT_NE(stop->explanation.find("cannot write /dev/full: No space left on device"), std::string::npos)
      << stop->explanation;
}

TEST(RecordFileStop, ShortRecordIsError100) {
  ScratchDir dir;
  WriteFile(dir / "cut.dat", "abcdefg");
  auto read_all = [] {
    RecordFile f;
    f.Open("cut.dat", 3);
    std::uint8_t rec[3];
    while (!f.Eof()) f.Read(rec);
  };
  const auto stop = testsupport::StopOf(read_all);
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->failure.error, 100);
  EXPECT_NE(stop->explanation.find("cannot read cut.dat"), std::string::npos) << stop->explanation;
}

TEST(RecordFileStop, OpenFailureReportsItsNumber) {
  ScratchDir dir;
  const auto stop = testsupport::StopOf([] {
    RecordFile f;
    f.Open("C:\\BBS\\status.dat", 6253);
  });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->failure.error, 3);
  EXPECT_NE(stop->explanation.find("cannot open C:\\BBS\\status.dat"), std::string::npos) << stop->explanation;
}

}  // namespace
}  // namespace platform
