#include "platform/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/scratch_dir.h"

namespace platform {
namespace {

using testsupport::ReadBytes;
using testsupport::ScratchDir;
using testsupport::WriteBytes;

TEST(TextFile, WritesCrLfLinesAndReadsThemBack) {
  ScratchDir dir;
  TextOutput out;
  out.Create("Out.Txt");
  out.WriteLine("first");
  out.Write("\xB3");
  out.WriteLine("");
  out.Close();
  EXPECT_EQ(ReadBytes(dir / "Out.Txt"), "first\r\n\xB3\r\n");

  TextInput in;
  in.Open("OUT.TXT");
  EXPECT_EQ(in.ReadLine(79), "first");
  EXPECT_EQ(in.ReadLine(79), "\xB3");
  EXPECT_TRUE(in.AtEnd());
  in.Close();
}

TEST(TextFile, CreateEmptiesAnExistingFileOfAnotherCase) {
  ScratchDir dir;
  WriteBytes(dir / "flist.txt", "old contents");
  TextOutput out;
  out.Create("FList.txt");
  out.Close();
  EXPECT_EQ(ReadBytes(dir / "flist.txt"), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "FList.txt") && !std::filesystem::equivalent(dir / "FList.txt", dir / "flist.txt"));
}

TEST(TextFile, LargeOutputIsWrittenWhole) {
  ScratchDir dir;
  TextOutput out;
  out.Create("big.txt");
  const std::string line(78, 'x');
  for (int i = 0; i < 5000; ++i) out.WriteLine(line);
  out.Close();
  EXPECT_EQ(ReadBytes(dir / "big.txt").size(), 5000u * 80u);
}

TEST(TextFileDeath, CreateInMissingDirectoryIsError3) {
  ScratchDir dir;
  EXPECT_EXIT(
      {
        TextOutput out;
        out.Create("C:\\NONE\\TOP10.MSG");
      },
      ::testing::ExitedWithCode(3), "cannot create C:\\\\NONE\\\\TOP10.MSG");
}

// Only regular files and named pipes are opened: a device would be read for
// ever (/dev/zero) or stand for a file that is not there (/dev/null).
TEST(TextFile, ADeviceIsRefusedAsNoFile) {
  for (const char* device : {"/dev/zero", "/dev/null"}) {
    TextInput in;
    int error = 0;
    std::string reason;
    EXPECT_FALSE(in.TryOpen(device, &error, &reason)) << device;
    EXPECT_EQ(error, 5) << device;
    EXPECT_EQ(reason, "is a character device, not a file (name a regular file or a named pipe)") << device;
  }
}

// A file that may never end is read only up to its limit.
TEST(TextFileDeath, ReadingPastTheLimitIsError5WithTheReasonGiven) {
  ScratchDir dir;
  WriteBytes(dir / "HEADER.TXT", std::string(100, 'x') + "\r\n" + std::string(50, 'y'));
  EXPECT_EXIT(
      {
        TextInput in;
        in.Open("HEADER.TXT");
        in.LimitTo(102, "longer than the test allows");
        while (!in.AtEnd()) in.ReadLine(255);
      },
      ::testing::ExitedWithCode(5), "cannot read HEADER.TXT: longer than the test allows");
  TextInput in;
  in.Open("HEADER.TXT");
  in.LimitTo(152, "not reached");
  std::string last;
  while (!in.AtEnd()) last = in.ReadLine(255);
  EXPECT_EQ(last, std::string(50, 'y')) << "a file of exactly the limit is read whole";
}

// A named pipe whose writer never stops is read only up to 1 MiB.
TEST(TextFileDeath, APipeWhoseWriterNeverStopsIsError5) {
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
  EXPECT_EXIT(
      {
        TextInput in;
        in.Open("door.sys");
        while (!in.AtEnd()) in.ReadLine(255);
      },
      ::testing::ExitedWithCode(5), "cannot read door.sys: more than 1 MiB \\(1048576 bytes\\) came through the named pipe");
  ::kill(writer, SIGKILL);
  ::waitpid(writer, nullptr, 0);
}

}  // namespace
}  // namespace platform
