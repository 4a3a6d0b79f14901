#include "platform/file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/scratch_dir.h"

namespace {

using namespace std::chrono_literals;

class FileLockTest : public ::testing::Test {
 protected:
  testsupport::ScratchDir dir;
  int Open() {
    const int fd = ::open((dir / "inbound.his").c_str(), O_RDWR | O_CREAT, 0644);
    EXPECT_GE(fd, 0);
    fds_.push_back(fd);
    return fd;
  }
  ~FileLockTest() override {
    for (int fd : fds_) ::close(fd);
  }

 private:
  std::vector<int> fds_;
};

// Two opens in one process stand for two runs: the lock belongs to the open
// file, so the second is held off as another process would be.
TEST_F(FileLockTest, ASecondHolderWaitsAndGivesUpAfterTheWait) {
  platform::FileLock first, second;
  ASSERT_TRUE(first.TryLock(Open(), 0ms));
  std::string reason;
  EXPECT_FALSE(second.TryLock(Open(), 100ms, &reason));
  EXPECT_FALSE(second.IsHeld());
  EXPECT_NE(reason.find("locked by another run"), std::string::npos) << reason;
  first.Unlock();
  EXPECT_TRUE(second.TryLock(Open(), 0ms));
}

TEST_F(FileLockTest, ClosingTheFileLetsGo) {
  platform::FileLock first, second;
  const int fd = ::open((dir / "inbound.his").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_TRUE(first.TryLock(fd, 0ms));
  ::close(fd);
  EXPECT_TRUE(second.TryLock(Open(), 0ms));
}

TEST_F(FileLockTest, AnotherProcessIsHeldOffUntilTheHolderLetsGo) {
  platform::FileLock held;
  ASSERT_TRUE(held.TryLock(Open(), 0ms));
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    platform::FileLock mine;
    const int fd = ::open((dir / "inbound.his").c_str(), O_RDWR);
    const bool refused = !mine.TryLock(fd, 0ms);
    (void)!::write(ready[1], "x", 1);
    // Waits for as long as the parent holds it, then gets it.
    const bool got = mine.TryLock(fd, 20s);
    ::_exit(refused && got ? 0 : 1);
  }
  char c;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  held.Unlock();
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST_F(FileLockTest, LockStopsTheProgramWithAccessDeniedWhenTheWaitRunsOut) {
  platform::FileLock first;
  ASSERT_TRUE(first.TryLock(Open(), 0ms));
  const int fd = Open();
  EXPECT_EXIT(
      {
        platform::FileLock second;
        second.Lock(fd, "C:\\FD\\inbound.his", 50ms);
      },
      ::testing::ExitedWithCode(5), "cannot lock C:\\\\FD\\\\inbound.his");
}

}  // namespace
