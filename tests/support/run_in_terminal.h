// Runs a built program with a pseudo-terminal as its standard input and
// output, as when a sysop starts it by hand, and collects the bytes it drew.
#pragma once

#include "tests/support/run_program.h"

namespace testsupport {

// Standard error is collected apart. `run.input` is typed into the terminal.
ProgramResult RunInTerminal(const ProgramRun& run);

}  // namespace testsupport
