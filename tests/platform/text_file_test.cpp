#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "tests/support/stop_of.h"

namespace platform {
namespace {

using fixtures::ReadFile;
using fixtures::ScratchDir;
using fixtures::WriteFile;

TEST(TextFile, WritesCrLfLinesAndReadsThemBack) {
  ScratchDir dir;
  TextOutput out;
  out.Create("Out.Txt");
  out.WriteLine("first");
  out.Write("\xB3");
  out.WriteLine("");
  out.Close();
  EXPECT_EQ(ReadFile(dir / "Out.Txt"), "first\r\n\xB3\r\n");

  TextInput in;
  in.Open("OUT.TXT");
  EXPECT_EQ(in.ReadLine(79), "first");
  EXPECT_EQ(in.ReadLine(79), "\xB3");
  EXPECT_TRUE(in.AtEnd());
  in.Close();
}

TEST(TextFile, CreateEmptiesAnExistingFileOfAnotherCase) {
  ScratchDir dir;
  WriteFile(dir / "flist.txt", "old contents");
  TextOutput out;
  out.Create("FList.txt");
  out.Close();
  EXPECT_EQ(ReadFile(dir / "flist.txt"), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "FList.txt") && !std::filesystem::equivalent(dir / "FList.txt", dir / "flist.txt"));
}

TEST(TextFile, LargeOutputIsWrittenWhole) {
  ScratchDir dir;
  TextOutput out;
  out.Create("big.txt");
  const std::string line(78, 'x');
  for (int i = 0; i < 5000; ++i) out.WriteLine(line);
  out.Close();
  EXPECT_EQ(ReadFile(dir / "big.txt").size(), 5000u * 80u);
}

// A caller that must undo other writes first gets the failure back.
TEST(TextFile, TryCloseHandsBackAWriteThatFails) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this host";
  TextOutput out;
  out.Create("/dev/full");
  out.WriteLine("1000");
  const std::optional<Failure> failure = out.TryClose();
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->error, dos_error::kDiskWrite);
  EXPECT_EQ(failure->operation, IoOperation::kWrite);
  EXPECT_EQ(failure->file, "/dev/full");
  EXPECT_NE(failure->reason.find("No space left on device"), std::string::npos) << failure->reason;
  EXPECT_FALSE(out.IsOpen()) << "closed either way";

  ScratchDir dir;
  TextOutput fine;
  fine.Create((dir / "ok.txt").string());
  fine.WriteLine("1");
  EXPECT_FALSE(fine.TryClose());
  EXPECT_EQ(ReadFile(dir / "ok.txt"), "1\r\n");
}

TEST(TextFileStop, CreateInMissingDirectoryIsError3) {
  ScratchDir dir;
  const auto stop = testsupport::StopOf([] {
    TextOutput out;
    out.Create("C:\\NONE\\TOP10.MSG");
  });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->failure.error, 3);
  EXPECT_NE(stop->explanation.find("cannot create C:\\NONE\\TOP10.MSG"), std::string::npos) << stop->explanation;
}

// A stop that passes open outputs on its way up: a plain one keeps what was
// written to it so far (the user sees how far the run got); a staged one
// leaves nothing, and its target stays as it was.
TEST(TextFileStop, AStopPassingOpenOutputsKeepsThePlainOneAndDropsTheStagedOne) {
  ScratchDir dir;
  WriteFile(dir / "TOP10.MSG", "yesterday");
  const auto stop = testsupport::StopOf([] {
    TextOutput plain;
    plain.Create("FList.txt");
    plain.WriteLine("Area 1");
    StagedOutputs batch;
    TextOutput staged;
    staged.CreateStaged(batch, "TOP10.MSG");
    staged.WriteLine("today");
    RunError(dos_error::kDiskRead, IoOperation::kRead, "C:\\BBS\\FILES.DIR", "Input/output error");
  });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->failure.file, "C:\\BBS\\FILES.DIR");
  EXPECT_EQ(ReadFile(dir / "FList.txt"), "Area 1\r\n");
  EXPECT_EQ(ReadFile(dir / "TOP10.MSG"), "yesterday");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"FList.txt", "TOP10.MSG"}));
}

}  // namespace
}  // namespace platform
