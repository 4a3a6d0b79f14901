#include "platform/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <type_traits>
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
  EXPECT_FALSE(std::filesystem::exists(dir / "FList.txt") &&
               !std::filesystem::equivalent(dir / "FList.txt", dir / "flist.txt"));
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

// A stop that passes open outputs on its way up abandons them: the
// destructors neither write nor throw (a throw while the stop unwinds would
// end the program). A plain one is closed with what was pending dropped; a
// staged one leaves nothing, and its target stays as it was.
static_assert(std::is_nothrow_destructible_v<TextOutput>);

TEST(TextFileStop, AStopPassingOpenOutputsAbandonsThem) {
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
  EXPECT_EQ(ReadFile(dir / "FList.txt"), "");
  EXPECT_EQ(ReadFile(dir / "TOP10.MSG"), "yesterday");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"FList.txt", "TOP10.MSG"}));
}

// Only regular files and named pipes are opened: a device would be read for
// ever (/dev/zero) or stand for a file that is not there (/dev/null).
TEST(TextFile, ADeviceIsRefusedAsNoFile) {
  for (const char* device : {"/dev/zero", "/dev/null"}) {
    TextInput in;
    const std::optional<Failure> failure = in.TryOpen(device);
    ASSERT_TRUE(failure) << device;
    EXPECT_EQ(failure->error, 5) << device;
    EXPECT_EQ(failure->reason, "is a character device, not a file (name a regular file or a named pipe)") << device;
  }
}

// A file that may never end is read only up to its limit.
TEST(TextFileStop, ReadingPastTheLimitIsError5WithTheReasonGiven) {
  ScratchDir dir;
  WriteFile(dir / "HEADER.TXT", std::string(100, 'x') + "\r\n" + std::string(50, 'y'));
  const auto stop = testsupport::StopOf([] {
    TextInput in;
    in.Open("HEADER.TXT");
    in.LimitTo(102, "longer than the test allows");
    while (!in.AtEnd()) in.ReadLine(255);
  });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->failure.error, 5);
  EXPECT_NE(stop->explanation.find("cannot read HEADER.TXT: longer than the test allows"), std::string::npos)
      << stop->explanation;
  TextInput in;
  in.Open("HEADER.TXT");
  in.LimitTo(152, "not reached");
  std::string last;
  while (!in.AtEnd()) last = in.ReadLine(255);
  EXPECT_EQ(last, std::string(50, 'y')) << "a file of exactly the limit is read whole";
}

// A named pipe whose writer never stops is read only up to 1 MiB.
TEST(TextFileStop, APipeWhoseWriterNeverStopsIsError5) {
  ScratchDir dir;
  ASSERT_EQ(::mkfifo((dir / "door.sys").c_str(), 0644), 0);
  const pid_t writer = ::fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    const int fd = ::open((dir / "door.sys").c_str(), O_RDWR);  // open at once: the pipe has its writer
    const std::string line = "COM1:\r\n";
    while (fd >= 0 && ::write(fd, line.data(), line.size()) > 0) {
    }
    ::_exit(0);
  }
  const auto stop = testsupport::StopOf([] {
    TextInput in;
    in.Open("door.sys");
    while (!in.AtEnd()) in.ReadLine(255);
  });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->failure.error, 5);
  EXPECT_NE(stop->explanation.find("cannot read door.sys: more than 1 MiB (1048576 bytes) came through the named pipe"),
            std::string::npos)
      << stop->explanation;
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
}

// A staged output replaces a regular file only: renaming over a pipe or a
// device (through a link too) would put a plain file where it stood.
TEST(TextFileStop, AStagedOutputOverAPipeOrThroughALinkToOneIsRefused) {
  for (const bool through_link : {false, true}) {
    ScratchDir dir;
    const std::filesystem::path pipe = dir / (through_link ? "fifo" : "TOP10.MSG");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    if (through_link) std::filesystem::create_symlink(pipe, dir / "TOP10.MSG");
    const auto stop = testsupport::StopOf([] {
      StagedOutputs batch;
      TextOutput out;
      out.CreateStaged(batch, "TOP10.MSG");
    });
    ASSERT_TRUE(stop) << through_link;
    EXPECT_EQ(stop->failure.error, 5);
    EXPECT_NE(stop->explanation.find("is not a regular file"), std::string::npos) << stop->explanation;
    EXPECT_TRUE(std::filesystem::is_fifo(pipe)) << "the pipe is still a pipe";
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names.size(), through_link ? 2u : 1u) << "nothing made beside it";
  }
}

}  // namespace
}  // namespace platform
