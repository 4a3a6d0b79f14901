#include "platform/runtime_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

TEST(RuntimeError, ReportHasTheFixedFormAndTheConsolesLineEnd) {
  EXPECT_EQ(FormatRuntimeErrorReport(2, IoOperation::kOpen, 0x2A, true), "Runtime error 002 at 0001:002A.\r\n");
  EXPECT_EQ(FormatRuntimeErrorReport(106, IoOperation::kReadNumber, 300, true), "Runtime error 106 at 0008:012C.\r\n");
  EXPECT_EQ(FormatRuntimeErrorReport(2, IoOperation::kOpen, 0x2A, false), "Runtime error 002 at 0001:002A.\n");
}

// A name read from a damaged record reaches the terminal as harmless text.
TEST(RuntimeError, ExplanationEscapesControlBytesOfTheNameAndTheReason) {
  SetProgramName("tester");
  const Failure info{2, IoOperation::kOpen, std::string("C:\\BBS\\\x1b[2J\x07X\0Y.DIR\x7f", 20), "bad\rreason", 1};
  EXPECT_EQ(FormatErrorExplanation(info), "tester: cannot open C:\\BBS\\^[[2J^GX^@Y.DIR^?: bad^Mreason");
  const Failure plain{2, IoOperation::kOpen, "C:\\CAF\x82\\A \xB3.DIR", "", 1};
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

// A stop carries everything its report needs, the line of the call that
// stopped included, up to main.
TEST(RuntimeError, AStopCarriesItsFailureAndTheCallersLine) {
  const unsigned line = __LINE__ + 2;
  try {
    RunError(101, IoOperation::kWrite, "C:\\OUT\\FList.txt", "No space left on device");
  } catch (const RunFailure& stop) {
    EXPECT_EQ(stop.failure().error, 101);
    EXPECT_EQ(stop.failure().operation, IoOperation::kWrite);
    EXPECT_EQ(stop.failure().file, "C:\\OUT\\FList.txt");
    EXPECT_EQ(stop.failure().reason, "No space left on device");
    EXPECT_EQ(stop.failure().line, line);
    EXPECT_FALSE(stop.ScreenGivenBack());
    return;
  }
  ADD_FAILURE() << "RunError returned";
}

// main's catch: the report on standard output, then the plain-language line
// on standard error, and the number as the exit code.
TEST(RuntimeErrorDeath, MainsReportWritesBothAndReturnsTheNumber) {
  SetProgramName("tester");
  EXPECT_EXIT(
      {
        try {
          RunError(101, IoOperation::kWrite, "C:\\OUT\\FList.txt", "No space left on device");
        } catch (const RunFailure& stop) {
          std::exit(stop.Report());
        }
      },
      ::testing::ExitedWithCode(101), "^tester: cannot write C:\\\\OUT\\\\FList.txt: No space left on device\n$");
}

}  // namespace
}  // namespace platform
