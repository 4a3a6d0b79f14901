// The questions a check asks of the host without changing anything, held
// against what the run's own calls then do: whatever a probe says would be
// refused is refused, and the rest goes through.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "platform/dos_path.h"
#include "platform/file_lock.h"
#include "platform/finding.h"
#include "platform/host_open.h"
#include "platform/record_file.h"
#include "platform/staged_outputs.h"
#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

struct TargetCase {
  const char* what;
  // Sets up the folder before the probe; an empty function leaves the folder bare.
  std::function<void(const fs::path& dir)> prepare;
  const char* name;  // relative to the scratch folder, which is the current one
  bool refused;
};

class StagedProbe : public ::testing::TestWithParam<TargetCase> {};

TEST_P(StagedProbe, SaysWhatStageThenDoes) {
  const TargetCase& c = GetParam();
  fixtures::ScratchDir dir;
  // Calling an empty std::function throws, so rows without a setup must skip the call.
  if (c.prepare) c.prepare(dir.path());
  // Making or removing an entry changes the folder's own modification time, which is how a probe
  // that makes a trial file would be noticed. The time is read after prepare, since prepare makes
  // entries itself.
  const auto before = fs::last_write_time(dir.path());
  const auto probe = platform::StagedOutputs::WouldRefuse(c.name);
  EXPECT_EQ(probe.has_value(), c.refused) << (probe ? probe->reason : "");
  EXPECT_EQ(fs::last_write_time(dir.path()), before) << "the probe made or removed a file";
  platform::StagedOutputs batch;
  const auto staged = batch.Stage(c.name);
  EXPECT_EQ(staged.Ok(), !probe.has_value());
  if (probe && !staged.Ok()) {
    // The two must agree on the DOS error number too, not just on the refusal.
    EXPECT_EQ(probe->error, staged.Error()->error);
  }
}

// The existing file is flist.txt on disk and is asked for as FList.txt, so that row also covers
// letter case. The device row goes through a link to /dev/null: the refusal concerns what the link
// leads to.
INSTANTIATE_TEST_SUITE_P(
    Targets, StagedProbe,
    ::testing::Values(
        TargetCase{"new_file", {}, "FList.txt", false},
        TargetCase{"existing_file", [](const fs::path& d) { fixtures::WriteFile(d / "flist.txt", "x"); }, "FList.txt",
                   false},
        TargetCase{"missing_folder", {}, "NONE/TOP10.MSG", true},
        TargetCase{"a_folder", [](const fs::path& d) { fs::create_directory(d / "FList.txt"); }, "FList.txt", true},
        TargetCase{"a_device", [](const fs::path& d) { fs::create_symlink("/dev/null", d / "FList.txt"); }, "FList.txt",
                   true},
        TargetCase{"unmapped_drive", {}, "Q:\\TOP10.CLR", true}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

TEST(RecordProbe, ReadOnlyOpenReadsAndCannotWrite) {
  fixtures::ScratchDir dir;
  fixtures::WriteFile(dir / "FBOARDS.DAT", std::string(132, 'a'));
  platform::RecordFile file;
  ASSERT_FALSE(file.TryOpenReadOnly("fboards.dat", 132));
  EXPECT_EQ(file.ByteSize(), 132);
  const std::uint8_t byte = 0;
  // TryWrite returns a failure, so EXPECT_TRUE means the write was refused. The byte is 0 and the
  // file holds only 'a', so a write that went through would show in the next comparison.
  EXPECT_TRUE(file.TryWrite(std::span<const std::uint8_t>(&byte, 1))) << "opened for reading alone";
  EXPECT_EQ(fixtures::ReadFile(dir / "FBOARDS.DAT"), std::string(132, 'a'));
  EXPECT_FALSE(platform::ReadWriteRefusal("fboards.dat"));
  EXPECT_FALSE(platform::ReadWriteRefusal("missing.dat")) << "a missing file is the open's to report";
}

TEST(LockProbe, IsFreeHeldOrLetGoAtOnce) {
  fixtures::ScratchDir dir;
  fixtures::WriteFile(dir / "inbound.his", std::string(102, 0));
  // Two separate opens, because the lock belongs to the open file and not to the process: a probe
  // through reader sees a lock taken through writer as someone else's. Reading access is enough
  // for the probe.
  const int reader = ::open((dir / "inbound.his").c_str(), O_RDONLY | O_CLOEXEC);
  const int writer = ::open((dir / "inbound.his").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ASSERT_GE(writer, 0);
  EXPECT_TRUE(platform::ProbeLock(reader).free);
  platform::FileLock run;
  EXPECT_FALSE(run.TryLock(writer, "inbound.his", std::chrono::milliseconds(0)))
      << "the probe let go: a run takes the lock at once";
  const platform::LockProbe held = platform::ProbeLock(reader);
  EXPECT_FALSE(held.free);
  EXPECT_TRUE(held.held) << held.reason;
  run.Unlock();
  ::close(reader);
  ::close(writer);
}

TEST(LetterCase, ListsEveryNameOfTheFolderThatDiffersInCaseAlone) {
  fixtures::ScratchDir dir;
  fixtures::WriteFile(dir / "FILES.DIR", "");
  EXPECT_EQ(platform::SameNameIgnoringCase((dir / "FILES.DIR").string()), std::vector<std::string>{"FILES.DIR"});
  fixtures::WriteFile(dir / "files.dir", "");
  fixtures::WriteFile(dir / "Files.dir.bak", "");
  // The name asked for is itself in the answer, names come without their folder, and the order is
  // compared too. Files.dir.bak differs by more than letter case and is left out.
  EXPECT_EQ(platform::SameNameIgnoringCase((dir / "files.dir").string()),
            (std::vector<std::string>{"FILES.DIR", "files.dir"}));
}

TEST(FindingText, OneLineEscapedAndCountedByKind) {
  platform::Findings findings;
  EXPECT_EQ(platform::ProblemCounts(findings), "no problems");
  EXPECT_EQ(findings.ExitCode(), 0);
  findings.Warning("bad date", "C:\\BBS\\FILES.DIR record 3", "date \"\x1b[2J\" is not a date", "why", "fix");
  EXPECT_EQ(findings.ExitCode(), 0) << "warnings stop no run";
  findings.Error("missing file", "C:\\BBS\\FBOARDS.DAT", "cannot be opened", "a run stops", "");
  findings.Error("missing file", "C:\\BBS\\HEADER.TXT", "cannot be opened", "a run stops", "create it");
  EXPECT_EQ(findings.ExitCode(), 1);
  // A line gives severity, place, problem, reason and remedy; the kind appears only in the counts.
  // The escape byte is written as ^[, so the terminal's clear-screen sequence comes out as the
  // plain text ^[[2J.
  EXPECT_EQ(platform::FindingLine(findings.All()[0]),
            "warning: C:\\BBS\\FILES.DIR record 3: date \"^[[2J\" is not a date; why; fix");
  // An empty remedy drops its separator too, so the line ends after the reason.
  EXPECT_EQ(platform::FindingLine(findings.All()[1]), "error: C:\\BBS\\FBOARDS.DAT: cannot be opened; a run stops");
  // Errors come before warnings although the warning was added first, and findings of one kind are
  // counted together.
  EXPECT_EQ(platform::ProblemCounts(findings), "2 errors (2 missing file), 1 warning (1 bad date)");
}

}  // namespace
