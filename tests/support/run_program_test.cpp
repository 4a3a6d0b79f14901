// A program that never ends is killed at its limit, with what it started,
// and the test that ran it fails.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <signal.h>

#include "tests/support/run_in_terminal.h"
#include "tests/support/run_program.h"

namespace testsupport {
namespace {

ProgramRun Hanging() {
  // The shell's child holds the output pipes too: it must die with it.
  ProgramRun run{{"/bin/sh", "-c", "sleep 600 & exec sleep 600"}, {}, {}, "", {}};
  run.limit = std::chrono::seconds(1);
  return run;
}

TEST(RunProgram, AHungProgramIsKilledAndFailsTheTest) {
  for (auto runner : {&RunProgram, &RunInTerminal}) {
    ProgramResult r;
    EXPECT_NONFATAL_FAILURE(r = runner(Hanging()), "still ran after 1 s and was killed");
    EXPECT_TRUE(r.timed_out);
    EXPECT_EQ(r.signal, SIGKILL);
    EXPECT_EQ(r.exit_code, -1);
  }
}

TEST(RunProgram, AProgramThatEndsIsNotKilled) {
  const ProgramResult r = RunProgram({{"/bin/sh", "-c", "echo out; echo err >&2; exit 3"}, {}, {}, "", {}});
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.out, "out\n");
  EXPECT_EQ(r.err, "err\n");
}

}  // namespace
}  // namespace testsupport
