// A header file that never ends, or is no file at all, cannot hold the run
// or fill the disk: the copy is bounded, and yesterday's lists stay as they
// were when it stops.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "tests/quorvane/run_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMiB = 1024 * 1024;
constexpr const char* kHeaderHost = "C/BBS/HEADER.TXT";

// Header lines adding up to exactly `bytes`.
std::string HeaderOf(std::size_t bytes) {
  std::string text;
  while (text.size() + 80 <= bytes) text += std::string(78, 'h') + "\r\n";
  text += std::string(bytes - text.size(), 't');
  return text;
}

// A writer on a named pipe, in a child of the test: it opens the pipe before
// the run does and writes `line` for as long as it lives (once, then closes,
// unless `endless`). Ended when the test is.
class PipeWriter {
 public:
  PipeWriter(const fs::path& fifo, std::string line, bool endless) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    // Read and write: open at once, and the pipe has its writer before the run opens it.
    const int fd = ::open(fifo.c_str(), endless ? O_RDWR : O_WRONLY);
    if (fd < 0) ::_exit(1);
    do {
      for (std::size_t at = 0; at < line.size();) {
        const ssize_t put = ::write(fd, line.data() + at, line.size() - at);
        if (put <= 0) ::_exit(0);
        at += static_cast<std::size_t>(put);
      }
    } while (endless);
    ::_exit(0);
  }
  ~PipeWriter() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

class HeaderBounds : public QuorvaneRun {
 protected:
  // The named pipe lies on drive D:, outside the folder whose files the
  // snapshots read (reading it there would wait for a writer).
  fixtures::ScratchDir pipe_dir;
  fs::path fifo = pipe_dir / "HEADER.TXT";

  void SetUp() override {
    Install(Board({{"A.ZIP", "a", 1, 1, "01-01-93"}}));
    PlantYesterdaysLists();
  }
  void MakeHeaderPipe() {
    quorvane_fixtures::Installation installation = Board({{"A.ZIP", "a", 1, 1, "01-01-93"}});
    installation.settings.HeaderFile = "D:\\HEADER.TXT";
    installation.header_text.reset();
    Install(installation);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  }
  testsupport::ProgramResult RunWithPipe(std::vector<std::string> env = {}) {
    env.push_back("DOSDRIVE_D=" + pipe_dir.path().string());
    return Run({"AUTO"}, env);
  }
  // The stop of a header past 1 MiB: the report, one line, the lists kept.
  void ExpectStoppedAndListsKept(const testsupport::ProgramResult& r, const fixtures::TreeSnapshot& yesterday,
                                 const std::string& header = "C:\\BBS\\HEADER.TXT") {
    EXPECT_EQ(r.exit_code, 5) << r.out << r.err;
    EXPECT_TRUE(r.out.starts_with("Quorvane 2.0\nRuntime error 005 at 0003:")) << r.out;
    EXPECT_TRUE(
        r.err.starts_with("quorvane: cannot read " + header + ": the header file is longer than 1 MiB (1048576 bytes)"))
        << r.err;
    EXPECT_NE(r.err.find("the lists were not changed"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    EXPECT_EQ(Snapshot(), yesterday) << "yesterday's lists exactly as they were, nothing left beside them";
  }
};

TEST_F(HeaderBounds, AHeaderFileOfMoreThanOneMibStopsTheRunAndKeepsYesterdaysLists) {
  fixtures::WriteFile(dir / kHeaderHost, HeaderOf(kMiB + 1));
  const auto yesterday = Snapshot();
  ExpectStoppedAndListsKept(Run(), yesterday);
}

TEST_F(HeaderBounds, AHeaderOfExactlyOneMibIsCopied) {
  const std::string header = HeaderOf(kMiB);
  fixtures::WriteFile(dir / kHeaderHost, header);
  const auto r = Run();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(Read("FList.txt").starts_with(header.substr(0, header.rfind("\r\n") + 2)));
}

// The bound is on the text, which a 1Ah ends: what follows it is not read,
// and a 1Ah right after 1 MiB of text ends it within the bound.
TEST_F(HeaderBounds, AHeaderTextEndedBy1AhIsCopiedWhateverFollows) {
  for (const std::size_t text_bytes : {std::size_t{9}, kMiB}) {
    const std::string text = HeaderOf(text_bytes);
    fixtures::WriteFile(dir / kHeaderHost, text + "\x1a" + std::string(2 * kMiB, 'x'));
    const auto r = Run();
    ASSERT_EQ(r.exit_code, 0) << text_bytes << " bytes: " << r.out << r.err;
    EXPECT_TRUE(Read("FList.txt").starts_with(text.substr(0, text.rfind("\r\n") + 2))) << text_bytes;
    EXPECT_EQ(Read("FList.txt").find('x'), std::string::npos) << "nothing after the 1Ah is copied";
  }
}

TEST_F(HeaderBounds, APipeWhoseWriterNeverStopsStopsTheRunAndKeepsYesterdaysLists) {
  MakeHeaderPipe();
  const auto yesterday = Snapshot();
  PipeWriter writer(fifo, "a header line that comes for ever\r\n", true);
  ASSERT_TRUE(writer.started());
  ExpectStoppedAndListsKept(RunWithPipe(), yesterday, "D:\\HEADER.TXT");
}

TEST_F(HeaderBounds, APipeIsCopiedWhenItsWriterEnds) {
  MakeHeaderPipe();
  PipeWriter writer(fifo, "Welcome through a pipe\r\n", false);
  ASSERT_TRUE(writer.started());
  const auto r = RunWithPipe();
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(Read("FList.txt").starts_with("Welcome through a pipe\r\n")) << Read("FList.txt").substr(0, 80);
}

// A pipe that nobody writes to holds the run only for the bounded wait
// (shortened here), then stops it with the lists kept.
TEST_F(HeaderBounds, APipeWithoutAWriterStopsTheRunAfterTheWait) {
  MakeHeaderPipe();
  const auto yesterday = Snapshot();
  const auto r = RunWithPipe({"BBS_TEST_PIPE_WAIT_MS=200"});
  EXPECT_EQ(r.exit_code, 100) << r.out << r.err;
  EXPECT_TRUE(r.out.starts_with("Quorvane 2.0\nRuntime error 100 at 0003:")) << r.out;
  EXPECT_NE(r.err.find("nothing came through the named pipe"), std::string::npos) << r.err;
  EXPECT_EQ(Snapshot(), yesterday);
}

// A device is no header file: refused at once (\dev\zero would never end).
TEST_F(HeaderBounds, ADeviceIsRefusedAsNoFile) {
  quorvane_fixtures::Installation installation = Board({{"A.ZIP", "a", 1, 1, "01-01-93"}});
  installation.settings.HeaderFile = "D:\\dev\\zero";
  installation.header_text.reset();
  Install(installation);
  const auto yesterday = Snapshot();
  const auto r = Run({"AUTO"}, {"DOSDRIVE_D=/"});
  EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
  EXPECT_EQ(r.out, "Quorvane 2.0\nFile not found: D:\\dev\\zero\n");
  EXPECT_NE(r.err.find("is a character device, not a file"), std::string::npos) << r.err;
  EXPECT_EQ(Snapshot(), yesterday);
}

}  // namespace
