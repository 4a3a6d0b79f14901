// An unattended run whose writing, syncing, closing or renaming of a list
// fails: the run ends with the run-time error report, its exit code and one
// line naming the list, and yesterday's lists stay byte for byte as they
// were, with no temporary file beside them.
#include "tests/quorvane/run_fixture.h"
#include "tests/support/fault_injection.h"

namespace {

using testsupport::HostFault;

struct FaultRow {
  const char* what;
  std::vector<HostFault> faults;
  int code;
  std::string err;     // the whole of standard error
  bool large = false;  // FList.txt past 8 MiB, so its writing to the disk starts before its sync
  friend void PrintTo(const FaultRow& row, std::ostream* os) { *os << row.what; }
};

class FaultRun : public QuorvaneRun {
 protected:
  testsupport::ProgramResult RunWith(const std::vector<HostFault>& faults) {
    return Run({"AUTO"}, testsupport::FaultEnvironment(faults));
  }
  void InstallBoard(bool large = false) {
    // Enough lines that FList.txt takes more than one write of its buffer.
    const int count = large ? 240000 : 2000;
    std::vector<quorvane_fixtures::FileEntry> files;
    files.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
      files.push_back({"F" + std::to_string(i) + ".ZIP", "file number " + std::to_string(i),
                       static_cast<std::int16_t>(i % 40), 8, "01-01-93"});
    Install(Board(std::move(files)));
  }
};

class ListFault : public FaultRun, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(ListFault, EndsWithTheReportAndKeepsYesterdaysLists) {
  const FaultRow& row = GetParam();
  InstallBoard(row.large);
  PlantYesterdaysLists();
  const auto yesterday = Snapshot();

  const auto r = RunWith(row.faults);
  EXPECT_EQ(r.exit_code, row.code) << r.out << r.err;
  const std::string banner = "Quorvane 2.0\n";
  ASSERT_TRUE(r.out.starts_with(banner)) << r.out;
  const std::string report = r.out.substr(banner.size());
  const std::string prefix = "Runtime error " + std::to_string(1000 + row.code).substr(1) + " at ";
  EXPECT_TRUE(report.starts_with(prefix)) << report;
  EXPECT_EQ(report.size(), prefix.size() + 11) << report;  // XXXX:XXXX.\n, off a terminal
  EXPECT_TRUE(report.ends_with(".\n")) << report;
  EXPECT_EQ(r.err, row.err);
  if (row.large) {  // too large a tree for gtest to print
    EXPECT_TRUE(Snapshot() == yesterday) << "yesterday's lists changed, or something was left beside them";
  } else {
    EXPECT_EQ(Snapshot(), yesterday);
  }

  // Without the fault the next run writes today's lists.
  ASSERT_EQ(RunWith({}).exit_code, 0);
  EXPECT_TRUE(Read("FList.txt").ends_with("created by \"Quorvane 2.0\"\r\n"));
  EXPECT_TRUE(Read("C:\\BBS\\TOP10.CLR").ends_with("Created by \"Quorvane 2.0\"\r\n\r\n"));
  if (row.large) {
    EXPECT_GT(Read("FList.txt").size(), std::size_t{10} << 20);
  }
  EXPECT_EQ(Snapshot().size(), yesterday.size()) << "nothing left beside the lists";
}

const std::string kNoSpace = "No space left on device";
const std::string kIo = "Input/output error";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rows, ListFault,
    ::testing::Values(
        FaultRow{"flist_write_at_once", {{"write", "FList.txt", 0, "ENOSPC"}}, 101,
                 "quorvane: cannot write FList.txt: " + kNoSpace + "\n"},
        FaultRow{"flist_write_after_70000_bytes", {{"write", "FList.txt", 70000, "ENOSPC"}}, 101,
                 "quorvane: cannot write FList.txt: " + kNoSpace + "\n"},
        FaultRow{"flist_write_returns_0", {{"write", "FList.txt", 500, "zero"}}, 101,
                 "quorvane: cannot write FList.txt: disk full\n"},
        FaultRow{"flist_write_keeps_being_interrupted", {{"write", "FList.txt", 0, "EINTR"}}, 101,
                 "quorvane: cannot write FList.txt: Interrupted system call\n"},
        FaultRow{"flist_write_quota", {{"write", "FList.txt", 10, "EDQUOT"}}, 101,
                 "quorvane: cannot write FList.txt: Disk quota exceeded\n"},
        FaultRow{"msg_write", {{"write", "TOP10.MSG", 100, "ENOSPC"}}, 101,
                 "quorvane: cannot write C:\\BBS\\TOP10.MSG: " + kNoSpace + "\n"},
        FaultRow{"clr_write", {{"write", "TOP10.CLR", 0, "EIO"}}, 101,
                 "quorvane: cannot write C:\\BBS\\TOP10.CLR: " + kIo + "\n"},
        FaultRow{"flist_fsync", {{"fsync", "FList.txt", 0, "EIO"}}, 101,
                 "quorvane: cannot write FList.txt: " + kIo + "\n"},
        FaultRow{"large_flist_write_past_9_mib", {{"write", "FList.txt", 9 << 20, "ENOSPC"}}, 101,
                 "quorvane: cannot write FList.txt: " + kNoSpace + "\n", true},
        FaultRow{"large_flist_fsync", {{"fsync", "FList.txt", 0, "EIO"}}, 101,
                 "quorvane: cannot write FList.txt: " + kIo + "\n", true},
        FaultRow{"msg_fsync", {{"fsync", "TOP10.MSG", 0, "ENOSPC"}}, 101,
                 "quorvane: cannot write C:\\BBS\\TOP10.MSG: " + kNoSpace + "\n"},
        FaultRow{"clr_fsync", {{"fsync", "TOP10.CLR", 0, "EIO"}}, 101,
                 "quorvane: cannot write C:\\BBS\\TOP10.CLR: " + kIo + "\n"},
        FaultRow{"flist_close", {{"close", "FList.txt", 0, "EIO"}}, 101,
                 "quorvane: cannot close FList.txt: " + kIo + "\n"},
        FaultRow{"msg_close", {{"close", "TOP10.MSG", 0, "EIO"}}, 101,
                 "quorvane: cannot close C:\\BBS\\TOP10.MSG: " + kIo + "\n"},
        FaultRow{"clr_close", {{"close", "TOP10.CLR", 0, "EDQUOT"}}, 101,
                 "quorvane: cannot close C:\\BBS\\TOP10.CLR: Disk quota exceeded\n"},
        // Renames come last, in the order written; those already done are undone.
        FaultRow{"flist_rename", {{"rename", "FList.txt", 0, "EIO", 1}}, 5,
                 "quorvane: cannot replace FList.txt: " + kIo + "\n"},
        FaultRow{"msg_rename_after_flist", {{"rename", "TOP10.MSG", 0, "EACCES", 1}}, 5,
                 "quorvane: cannot replace C:\\BBS\\TOP10.MSG: Permission denied\n"},
        FaultRow{"clr_rename_after_both", {{"rename", "TOP10.CLR", 0, "ENOSPC", 1}}, 101,
                 "quorvane: cannot replace C:\\BBS\\TOP10.CLR: " + kNoSpace + "\n"},
        // The folders are synced after the renames: the current folder (FList.txt), then C:\BBS\.
        FaultRow{"current_folder_sync", {{"fsync", "", 0, "EIO", 1, true}}, 101,
                 "quorvane: cannot write FList.txt: its folder cannot be synced: " + kIo + "\n"},
        FaultRow{"top_list_folder_sync", {{"fsync", "", 1, "EIO", 1, true}}, 101,
                 "quorvane: cannot write C:\\BBS\\TOP10.MSG: its folder cannot be synced: " + kIo + "\n"}),
    [](const auto& param_info) { return std::string(param_info.param.what); });
// clang-format on

// An interrupted write is tried again: the run completes as if nothing happened.
TEST_F(FaultRun, AnInterruptedWriteIsRetried) {
  InstallBoard();
  PlantYesterdaysLists();
  ASSERT_EQ(RunWith({}).exit_code, 0);
  const auto clean = Snapshot();
  PlantYesterdaysLists();
  const auto r = RunWith({{"write", "FList.txt", 300, "EINTR", 3}, {"write", "TOP10.MSG", 0, "EINTR", 1}});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(Snapshot(), clean);
}

}  // namespace
