// The fault library itself: each row runs the probe with one fault and
// checks what the calls returned and what reached the disk.
#include <gtest/gtest.h>

#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "tests/support/fault_injection.h"
#include "tests/support/run_program.h"

namespace testsupport {
namespace {

using fixtures::ScratchDir;
using fixtures::WriteFile;

struct ProbeCase {
  const char* what;
  std::vector<HostFault> faults;
  std::vector<std::string> probe_args;
  std::string expected_out;
  const char* file;  // a file whose size is checked afterwards, or null
  std::uintmax_t file_size;
};

class FaultLibrary : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(FaultLibrary, FailsTheChosenCallOnly) {
  const ProbeCase& c = GetParam();
  ScratchDir dir;
  WriteFile(dir / "old", "old");
  ProgramRun run;
  run.args = {FAULT_PROBE};
  for (const auto& a : c.probe_args) run.args.push_back(a);
  run.env = FaultEnvironment(c.faults);
  run.cwd = dir.path();
  const ProgramResult r = RunProgram(run);
  ASSERT_EQ(r.exit_code, 0) << c.what << "\n" << r.err;
  EXPECT_EQ(r.out, c.expected_out) << c.what;
  if (c.file != nullptr) {
    EXPECT_EQ(std::filesystem::file_size(dir / c.file), c.file_size) << c.what;
  }
}

// Rows are named by their index; `what` says which one failed.
void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.what; }

INSTANTIATE_TEST_SUITE_P(
    Rows, FaultLibrary,
    ::testing::Values(
        ProbeCase{"no fault", {}, {"w:a:10", "r:old:new"}, "w=10/ok\nr=0/ok\n", "a", 10},
        ProbeCase{"write cut short, then failing",
                  {{"write", "a", 4, "ENOSPC"}},
                  {"w:a:10", "w:a:10"},
                  "w=4/ok\nw=-1/No space left on device\n",
                  "a",
                  4},
        ProbeCase{
            "pwrite counts as a write", {{"write", "", 0, "EIO"}}, {"p:a:5"}, "p=-1/Input/output error\n", "a", 0},
        ProbeCase{"write returning 0", {{"write", "", 0, "zero"}}, {"w:a:5"}, "w=0/ok\n", "a", 0},
        ProbeCase{"path chooses the file",
                  {{"write", "second", 0, "EIO"}},
                  {"w:first:3", "w:second:3"},
                  "w=3/ok\nw=-1/Input/output error\n",
                  "first",
                  3},
        ProbeCase{"fsync", {{"fsync", "a", 0, "EIO"}}, {"s:a"}, "s=-1/Input/output error\n", nullptr, 0},
        ProbeCase{"close still closes",
                  {{"close", "a", 0, "EIO"}},
                  {"c:a", "w:b:2"},
                  "c=-1/Input/output error\nw=2/ok\n",
                  "b",
                  2},
        ProbeCase{"rename by either name, after one call",
                  {{"rename", "new", 1, "EXDEV"}},
                  {"r:old:new", "r:new:old"},
                  "r=0/ok\nr=-1/Invalid cross-device link\n",
                  "new",
                  3},
        ProbeCase{"times ends the fault",
                  {{"ftruncate", "", 0, "EIO", 1}},
                  {"t:old:1", "t:old:2"},
                  "t=-1/Input/output error\nt=0/ok\n",
                  "old",
                  2},
        ProbeCase{"an unnamed file refused",
                  {{"tmpfile", "", 0, "EOPNOTSUPP"}},
                  {"m:."},
                  "m=-1/Operation not supported\n",
                  nullptr,
                  0},
        ProbeCase{"no fault: an unnamed file", {}, {"m:."}, "m=0/ok\n", nullptr, 0}));

}  // namespace
}  // namespace testsupport
