// The host layer's writers with host calls made to fail: every failure is
// returned or reported, the old file stays whole and nothing is left beside
// it; no write loop spins on a write that makes no progress.
#include <gtest/gtest.h>

#include <csignal>

#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "tests/support/fault_injection.h"
#include "tests/support/run_program.h"

namespace {

using fixtures::ReadFile;
using fixtures::WriteFile;
using testsupport::HostFault;

std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

testsupport::ProgramResult Probe(const fixtures::ScratchDir& dir, std::vector<std::string> args,
                                 const std::vector<HostFault>& faults) {
  args.insert(args.begin(), OUTPUT_PROBE);
  return testsupport::RunProgram({args, testsupport::FaultEnvironment(faults), {}, "", dir.path()});
}

struct ReplaceRow {
  const char* what;
  HostFault fault;
  std::string printed;  // the probe's line: the result returned
  friend void PrintTo(const ReplaceRow& row, std::ostream* os) { *os << row.what; }
};

class ReplaceFault : public ::testing::TestWithParam<ReplaceRow> {};

TEST_P(ReplaceFault, ReturnsTheErrorAndLeavesTheOldFileAlone) {
  const ReplaceRow& row = GetParam();
  fixtures::ScratchDir dir;
  WriteFile(dir / "Flist.cnf", "old settings");
  for (const char* op : {"replace", "replace-host"}) {
    const std::string target = std::string(op) == "replace" ? "FList.cnf" : (dir / "Flist.cnf").string();
    const auto r = Probe(dir, {op, target, "new settings"}, {row.fault});
    ASSERT_EQ(r.exit_code, 0) << op << "\n" << r.err;
    EXPECT_EQ(r.out, row.printed + "\n") << op;
    EXPECT_EQ(ReadFile(dir / "Flist.cnf"), "old settings") << op;
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Flist.cnf"}) << op;
  }
  // And without the fault it is replaced.
  const auto r = Probe(dir, {"replace", "FList.cnf", "new settings"}, {});
  EXPECT_EQ(r.out, "error=0 reason=\n");
  EXPECT_EQ(ReadFile(dir / "Flist.cnf"), "new settings");
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Flist.cnf"});
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ReplaceFault,
    ::testing::Values(
        ReplaceRow{"write", {"write", "Flist.cnf", 4, "ENOSPC"}, "error=101 reason=No space left on device"},
        ReplaceRow{"write_returns_0", {"write", "Flist.cnf", 0, "zero"}, "error=101 reason=disk full"},
        ReplaceRow{"write_always_interrupted",
                   {"write", "Flist.cnf", 0, "EINTR"},
                   "error=101 reason=Interrupted system call"},
        ReplaceRow{"fsync", {"fsync", "Flist.cnf", 0, "EIO"}, "error=101 reason=Input/output error"},
        ReplaceRow{"close", {"close", "Flist.cnf", 0, "EIO"}, "error=101 reason=Input/output error"},
        ReplaceRow{"rename", {"rename", "Flist.cnf", 0, "EIO", 1}, "error=5 reason=Input/output error"},
        ReplaceRow{"rename_disk_full",
                   {"rename", "Flist.cnf", 0, "ENOSPC", 1},
                   "error=101 reason=No space left on device"},
        ReplaceRow{"folder_fsync",
                   {"fsync", "", 0, "EIO", 1, true},
                   "error=101 reason=its folder cannot be synced: Input/output error"}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

// A text output's close writes it whole, or the failure is reported; a
// write that makes no progress does not spin. One whose close is skipped is
// abandoned by its destructor, which writes nothing and reports nothing, so
// even a write that would fail goes unseen there.
TEST(TextOutputFault, CloseWritesOrReportsAndASkippedOneIsAbandoned) {
  fixtures::ScratchDir dir;
  auto r = Probe(dir, {"text", "out.txt", "all of it"}, {});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(ReadFile(dir / "out.txt"), "all of it");

  const struct {
    HostFault fault;
    const char* err;
  } failures[] = {
      {{"write", "out.txt", 3, "zero"}, "output_probe: cannot write out.txt: disk full\n"},
      {{"write", "out.txt", 0, "EINTR"}, "output_probe: cannot write out.txt: Interrupted system call\n"},
      {{"write", "out.txt", 0, "ENOSPC"}, "output_probe: cannot write out.txt: No space left on device\n"},
      {{"close", "out.txt", 0, "EIO"}, "output_probe: cannot close out.txt: Input/output error\n"},
  };
  for (const auto& f : failures) {
    r = Probe(dir, {"text", "out.txt", "all of it"}, {f.fault});
    EXPECT_EQ(r.exit_code, 101) << testsupport::Describe(f.fault);
    EXPECT_TRUE(r.out.starts_with("Runtime error 101 at ")) << r.out;
    EXPECT_EQ(r.err, f.err);

    r = Probe(dir, {"text-unclosed", "out.txt", "all of it"}, {f.fault});
    EXPECT_EQ(r.exit_code, 0) << testsupport::Describe(f.fault) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(ReadFile(dir / "out.txt"), "");
  }
}

// Staging a target removes what a killed run left beside it, but not a file
// still being written (here the same target staged twice in one run: the
// second staging must not take the first one's file for a leftover).
TEST(StagedOutputs, RemovesDeadRunsFilesButNotALiveOne) {
  fixtures::ScratchDir dir;
  WriteFile(dir / "LIST.TXT", "old");
  WriteFile(dir / "LIST.TXT.dead01.tmp", "left by a killed run");
  WriteFile(dir / "LIST.TXT.dead02.old", "left by a killed run");
  WriteFile(dir / "OTHER.TXT.dead03.tmp", "another target's");
  const auto r = Probe(dir, {"staged", "LIST.TXT", "first\r\n", "list.txt", "second\r\n"}, {});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Both slots name the same file; the one staged last is renamed last.
  EXPECT_EQ(ReadFile(dir / "LIST.TXT"), "second\r\n");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"LIST.TXT", "OTHER.TXT.dead03.tmp"}));
}

// A run killed while its outputs are staged (a hang-up, a stop of the
// service) ends by that signal, as it always did, but leaves nothing beside
// the target, which keeps its old contents.
TEST(StagedOutputSignal, AKillBeforeTheCommitLeavesTheOldFileAndNothingBeside) {
  const struct {
    const char* name;
    int number;
  } signals[] = {{"TERM", SIGTERM}, {"HUP", SIGHUP}, {"INT", SIGINT}};
  for (const auto& sig : signals) {
    fixtures::ScratchDir dir;
    WriteFile(dir / "FList.txt", "yesterday");
    const auto r = Probe(dir, {"staged-killed", sig.name, "FList.txt", "today"}, {});
    EXPECT_EQ(r.signal, sig.number) << sig.name << " exit " << r.exit_code << "\n" << r.err;
    EXPECT_EQ(ReadFile(dir / "FList.txt"), "yesterday") << sig.name;
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"FList.txt"}) << sig.name;
  }
}

}  // namespace
