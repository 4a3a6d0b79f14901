#include "platform/file_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fixtures/support/scratch_dir.h"
#include "tests/support/stop_of.h"

namespace {

using namespace std::chrono_literals;

// TryLock hands back the failure, or nothing when it took the lock.
bool Took(const std::optional<platform::Failure>& failure) { return !failure; }

class FileLockTest : public ::testing::Test {
 protected:
  fixtures::ScratchDir dir;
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
  ASSERT_TRUE(Took(first.TryLock(Open(), "inbound.his", 0ms)));
  const auto refused = second.TryLock(Open(), "inbound.his", 100ms);
  ASSERT_TRUE(refused);
  EXPECT_FALSE(second.IsHeld());
  EXPECT_EQ(refused->error, 5);
  EXPECT_EQ(refused->operation, platform::IoOperation::kLock);
  EXPECT_EQ(refused->file, "inbound.his");
  EXPECT_NE(refused->reason.find("locked by another run"), std::string::npos) << refused->reason;
  first.Unlock();
  EXPECT_TRUE(Took(second.TryLock(Open(), "inbound.his", 0ms)));
}

// The lock keeps its own descriptor: closing the file it was taken through
// does not let go, and letting go never touches the file that the host gave
// the closed descriptor's number to next.
TEST_F(FileLockTest, OwnsWhatItLocksWhenTheFileIsClosedAndItsNumberReused) {
  platform::FileLock history_lock, other_lock, probe;
  const int fd = ::open((dir / "inbound.his").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(Took(history_lock.TryLock(fd, "inbound.his", 0ms)));
  ::close(fd);
  // The lowest free number is the one just closed.
  const int reused = ::open((dir / "lastcall.fd").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_EQ(reused, fd) << "the host did not reuse the number; the case cannot be set up";
  ASSERT_TRUE(Took(other_lock.TryLock(reused, "inbound.his", 0ms)));
  EXPECT_FALSE(Took(probe.TryLock(Open(), "inbound.his", 0ms))) << "still held after the file was closed";

  history_lock.Unlock();
  EXPECT_FALSE(history_lock.IsHeld());
  const int other = ::open((dir / "lastcall.fd").c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  platform::FileLock other_probe;
  EXPECT_FALSE(Took(other_probe.TryLock(other, "inbound.his", 0ms))) << "the other file's lock must survive";
  EXPECT_TRUE(Took(probe.TryLock(Open(), "inbound.his", 0ms))) << "the history is free once let go";
  other_lock.Unlock();
  EXPECT_TRUE(Took(other_probe.TryLock(other, "inbound.his", 0ms)));
  ::close(other);
  ::close(reused);
}

TEST_F(FileLockTest, AnotherProcessIsHeldOffUntilTheHolderLetsGo) {
  platform::FileLock held;
  ASSERT_TRUE(Took(held.TryLock(Open(), "inbound.his", 0ms)));
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    platform::FileLock mine;
    const int fd = ::open((dir / "inbound.his").c_str(), O_RDWR);
    const bool refused = !Took(mine.TryLock(fd, "inbound.his", 0ms));
    (void)!::write(ready[1], "x", 1);
    // Waits for as long as the parent holds it, then gets it.
    const bool got = Took(mine.TryLock(fd, "inbound.his", 20s));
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
  ASSERT_TRUE(Took(first.TryLock(Open(), "inbound.his", 0ms)));
  const int fd = Open();
  const auto stop = testsupport::StopOf([fd] {
    platform::FileLock second;
    second.Lock(fd, "C:\\FD\\inbound.his", 50ms);
  });
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->failure.error, 5);
  EXPECT_NE(stop->explanation.find("cannot lock C:\\FD\\inbound.his"), std::string::npos) << stop->explanation;
}

}  // namespace
