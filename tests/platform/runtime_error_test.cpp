#include "platform/runtime_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace platform {
namespace {

TEST(RuntimeError, ReportHasTheFixedFormAndTheConsolesLineEnd) {
  EXPECT_EQ(FormatRuntimeErrorReport(2, IoOperation::kOpen, 0x2A, true), "Runtime error 002 at 0001:002A.\r\n");
  EXPECT_EQ(FormatRuntimeErrorReport(106, IoOperation::kReadNumber, 300, true),
            "Runtime error 106 at 0008:012C.\r\n");
  EXPECT_EQ(FormatRuntimeErrorReport(2, IoOperation::kOpen, 0x2A, false), "Runtime error 002 at 0001:002A.\n");
}

// A name read from a damaged record reaches the terminal as harmless text.
TEST(RuntimeError, ExplanationEscapesControlBytesOfTheNameAndTheReason) {
  SetProgramName("tester");
  const RunErrorInfo info{2, IoOperation::kOpen, std::string("C:\\BBS\\\x1b[2J\x07X\0Y.DIR\x7f", 20),
                          "bad\rreason", 1};
  EXPECT_EQ(FormatErrorExplanation(info), "tester: cannot open C:\\BBS\\^[[2J^GX^@Y.DIR^?: bad^Mreason");
  const RunErrorInfo plain{2, IoOperation::kOpen, "C:\\CAF\x82\\A \xB3.DIR", "", 1};
  EXPECT_EQ(FormatErrorExplanation(plain), "tester: cannot open C:\\CAF\x82\\A \xB3.DIR") << "CP437 letters kept";
}

TEST(RuntimeError, ErrnoMapsToDosNumbers) {
  EXPECT_EQ(DosErrorFromErrno(ENOENT, IoOperation::kOpen), 2);
  EXPECT_EQ(DosErrorFromErrno(ENOTDIR, IoOperation::kOpen), 3);
  EXPECT_EQ(DosErrorFromErrno(EACCES, IoOperation::kOpen), 5);
  EXPECT_EQ(DosErrorFromErrno(EROFS, IoOperation::kCreate), 5);
  EXPECT_EQ(DosErrorFromErrno(ENOSPC, IoOperation::kWrite), 101);
  EXPECT_EQ(DosErrorFromErrno(EIO, IoOperation::kRead), 100);
}

// The one early-stop hook: taken once, and the caller told whether one ran
// (a stop without a full screen clears the plain one instead).
TEST(RuntimeError, BeforeExitHookRunsOnceAndSaysWhetherItRan) {
  int runs = 0;
  EXPECT_FALSE(RunBeforeExitHook());
  SetBeforeExitHook([&runs] { ++runs; });
  EXPECT_TRUE(RunBeforeExitHook());
  EXPECT_FALSE(RunBeforeExitHook());
  EXPECT_EQ(runs, 1);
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
