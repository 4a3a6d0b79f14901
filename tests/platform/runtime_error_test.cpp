#include "platform/runtime_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace platform {
namespace {

TEST(RuntimeError, ReportHasTheFixedForm) {
  EXPECT_EQ(FormatRuntimeErrorReport(2, IoOperation::kOpen, 0x2A), "Runtime error 002 at 0001:002A.\r\n");
  EXPECT_EQ(FormatRuntimeErrorReport(106, IoOperation::kReadNumber, 300), "Runtime error 106 at 0008:012C.\r\n");
}

TEST(RuntimeError, ErrnoMapsToDosNumbers) {
  EXPECT_EQ(DosErrorFromErrno(ENOENT, IoOperation::kOpen), 2);
  EXPECT_EQ(DosErrorFromErrno(ENOTDIR, IoOperation::kOpen), 3);
  EXPECT_EQ(DosErrorFromErrno(EACCES, IoOperation::kOpen), 5);
  EXPECT_EQ(DosErrorFromErrno(EROFS, IoOperation::kCreate), 5);
  EXPECT_EQ(DosErrorFromErrno(ENOSPC, IoOperation::kWrite), 101);
  EXPECT_EQ(DosErrorFromErrno(EIO, IoOperation::kRead), 100);
}

TEST(RuntimeErrorDeath, ExitsWithTheNumberAfterTheHookAndExplains) {
  SetProgramName("tester");
  EXPECT_EXIT(
      {
        SetBeforeExitHook([] { std::fputs("hook ran\n", stderr); });
        RunError(101, IoOperation::kWrite, "C:\\OUT\\FList.txt", "No space left on device");
      },
      ::testing::ExitedWithCode(101), "hook ran\ntester: cannot write C:\\\\OUT\\\\FList.txt: No space left on device");
}

}  // namespace
}  // namespace platform
