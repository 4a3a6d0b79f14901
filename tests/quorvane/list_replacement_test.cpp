// The lists callers download are replaced only by complete ones: a run that
// stops (a missing file, no drive C:, a full disk, a kill) leaves yesterday's
// lists as they were, and the next run cleans up after a killed one.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "tests/quorvane/run_fixture.h"
#include "tests/support/crash_states.h"
#include "tests/support/fault_injection.h"

namespace {

bool IsTodaysList(const std::string& bytes) { return bytes.ends_with("created by \"Quorvane 2.0\"\r\n"); }
bool IsTodaysTopList(const std::string& bytes) { return bytes.ends_with("Created by \"Quorvane 2.0\"\r\n\r\n"); }
bool IsTodaysListOf(std::string_view name, const std::string& bytes) {
  return name == "FList.txt" ? IsTodaysList(bytes) : IsTodaysTopList(bytes);
}

class ListReplacement : public QuorvaneRun {
 protected:
  void InstallTwoAreas() {
    quorvane_fixtures::Installation installation = Board({{"A.ZIP", "first area's file", 12, 3, "01-01-93"}});
    installation.areas.push_back(
        {"Second", "SECOND", "C:\\BBS\\", 1, {{"B.ZIP", "second area's file", 7, 1, "01-01-93"}}});
    Install(installation);
  }
  std::vector<std::string> NamesBesideLists() const {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : Snapshot())
      if (name.find(".tmp") != std::string::npos || name.find(".old") != std::string::npos) names.push_back(name);
    return names;
  }
};

// A power cut at any moment of a run: every state a weak file system may
// keep of the run's recorded operations holds each list whole, yesterday's
// or today's, and the next run on it writes today's and leaves nothing
// beside them.
TEST_F(ListReplacement, APowerCutLeavesEachListWholeAndTheNextRunWorks) {
  InstallTwoAreas();
  PlantYesterdaysLists();
  const fixtures::ScratchDir elsewhere(std::filesystem::temp_directory_path(), "bbs-crash",
                                       fixtures::ScratchDir::Enter::kNo);
  const auto record = elsewhere / "ops.txt";
  const testsupport::DiskFiles before = testsupport::ReadDiskFiles(dir.path());
  const auto r = Run({"AUTO"}, testsupport::OpRecordEnvironment(record));
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const testsupport::DiskFiles after = testsupport::ReadDiskFiles(dir.path());
  const auto states = testsupport::CrashStates(dir.path(), before, testsupport::ReadOpRecord(record));
  ASSERT_GT(states.size(), 1u);
  const char* kLists[] = {"FList.txt", "C/BBS/TOP10.MSG", "C/BBS/TOP10.CLR"};
  for (std::size_t i = 0; i < states.size(); ++i) {
    const testsupport::CrashState& s = states[i];
    SCOPED_TRACE("crash after " + std::to_string(s.ops_done) + " operations; " + s.how);
    for (const char* list : kLists) {
      ASSERT_TRUE(s.files.count(list)) << list << " is gone";
      const std::string& now = *s.files.at(list);
      EXPECT_TRUE(now == *before.at(list) || now == *after.at(list)) << list << " is neither yesterday's nor today's";
    }
    EXPECT_TRUE(*s.files.at("FList.cnf") == *before.at("FList.cnf")) << "the settings changed";
    const auto root = elsewhere / ("state-" + std::to_string(i));
    testsupport::WriteDiskFiles(root, s.files);
    const auto next = testsupport::RunProgram({{testsupport::BuiltProgram("quorvane").string(), "AUTO"},
                                               {"DOSDRIVE_C=" + (root / "C").string()},
                                               {},
                                               "",
                                               root});
    EXPECT_EQ(next.exit_code, 0) << next.out << next.err;
    const testsupport::DiskFiles then = testsupport::ReadDiskFiles(root);
    for (const char* list : kLists) EXPECT_TRUE(then.count(list) && IsTodaysListOf(list, *then.at(list))) << list;
    for (const auto& [name, bytes] : then)
      EXPECT_TRUE(name.find(".tmp") == std::string::npos && name.find(".old") == std::string::npos)
          << "left beside the lists: " << name;
  }
}

// A run that stops keeps yesterday's lists byte for byte, and the next run
// after the cause is mended writes today's.
struct StopCase {
  const char* what;
  bool remove_second_listing;  // the first area is listed before the stop
  bool without_drive_c;        // a cron job without the drive variable
  const char* out;
};

class StoppedRun : public ListReplacement, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedRun, KeepsYesterdaysLists) {
  const StopCase& c = GetParam();
  InstallTwoAreas();
  PlantYesterdaysLists();
  if (c.remove_second_listing) std::filesystem::remove(dir / "C/BBS/SECOND.DIR");
  const auto yesterday = Snapshot();
  const std::vector<std::string> unset =
      c.without_drive_c ? std::vector<std::string>{"DOSDRIVE_C"} : std::vector<std::string>{};
  std::vector<std::string> env;
  if (!c.without_drive_c) env.push_back("DOSDRIVE_C=" + (dir / "C").string());
  const auto r =
      testsupport::RunProgram({{testsupport::BuiltProgram("quorvane").string(), "AUTO"}, env, unset, "", dir.path()});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(Snapshot(), yesterday);

  InstallTwoAreas();
  ASSERT_EQ(Run().exit_code, 0);
  EXPECT_TRUE(IsTodaysList(Read("FList.txt")));
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppedRun,
                         ::testing::Values(StopCase{"a_listing_that_went_missing", true, false,
                                                    "Quorvane 2.0\nFile not found: C:\\BBS\\SECOND.DIR\n"},
                                           // The settings are read from the current folder, and
                                           // the header on C: is not found.
                                           StopCase{"no_drive_c", false, true,
                                                    "Quorvane 2.0\nFile not found: C:\\BBS\\HEADER.TXT\n"}),
                         [](const auto& p) { return std::string(p.param.what); });

struct KillPoint {
  const char* what;
  testsupport::HostFault fault;
  friend void PrintTo(const KillPoint& k, std::ostream* os) { *os << k.what; }
};

class KilledRun : public ListReplacement, public ::testing::WithParamInterface<KillPoint> {};

// kill -9 leaves no chance to clean up: every list is still a complete one
// (yesterday's, or today's where its rename was done), and the next run
// removes what the killed one left and writes all three.
TEST_P(KilledRun, LeavesCompleteListsAndTheNextRunCleansUp) {
  InstallTwoAreas();
  PlantYesterdaysLists();
  const auto yesterday = Snapshot();
  const auto killed = Run({"AUTO"}, testsupport::FaultEnvironment({GetParam().fault}));
  ASSERT_EQ(killed.signal, SIGKILL) << killed.out << killed.err;
  const std::string list = Read("FList.txt");
  EXPECT_TRUE(list == yesterday.at("FList.txt") || IsTodaysList(list));
  for (const char* top : {"C:\\BBS\\TOP10.MSG", "C:\\BBS\\TOP10.CLR"}) {
    const std::string bytes = Read(top);
    EXPECT_TRUE(bytes.starts_with("yesterday's") || IsTodaysTopList(bytes)) << top;
  }
  EXPECT_FALSE(NamesBesideLists().empty()) << "the kill left the run's files behind";

  const auto next = Run();
  ASSERT_EQ(next.exit_code, 0) << next.out << next.err;
  EXPECT_EQ(NamesBesideLists(), std::vector<std::string>{});
  EXPECT_TRUE(IsTodaysList(Read("FList.txt")));
  EXPECT_TRUE(IsTodaysTopList(Read("C:\\BBS\\TOP10.MSG")));
  EXPECT_TRUE(IsTodaysTopList(Read("C:\\BBS\\TOP10.CLR")));
  EXPECT_EQ(Snapshot().size(), yesterday.size());
}

INSTANTIATE_TEST_SUITE_P(Points, KilledRun,
                         ::testing::Values(KillPoint{"writing_flist", {"write", "FList.txt", 0, "kill"}},
                                           KillPoint{"writing_msg", {"write", "TOP10.MSG", 10, "kill"}},
                                           KillPoint{"syncing_clr", {"fsync", "TOP10.CLR", 0, "kill"}},
                                           KillPoint{"between_renames", {"rename", "TOP10.CLR", 0, "kill"}}),
                         [](const auto& param_info) { return std::string(param_info.param.what); });

// A list that exists keeps its name (whatever its letter case), its
// permissions and, through a symbolic link, its place.
TEST_F(ListReplacement, AnExistingListKeepsItsNameModeAndLink) {
  InstallTwoAreas();
  fixtures::WriteFile(dir / "flist.TXT", "yesterday\r\n");
  ::chmod((dir / "flist.TXT").c_str(), 0604);
  fixtures::WriteFile(dir / "C/BBS/DOWNLOAD/top10.msg", "yesterday\r\n");
  std::filesystem::create_symlink("DOWNLOAD/top10.msg", dir / "C/BBS/TOP10.MSG");
  ASSERT_EQ(Run().exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "FList.txt") &&
               !std::filesystem::equivalent(dir / "FList.txt", dir / "flist.TXT"));
  EXPECT_TRUE(IsTodaysList(fixtures::ReadFile(dir / "flist.TXT")));
  struct stat st;
  ASSERT_EQ(::stat((dir / "flist.TXT").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "C/BBS/TOP10.MSG"));
  EXPECT_TRUE(IsTodaysTopList(fixtures::ReadFile(dir / "C/BBS/DOWNLOAD/top10.msg")));
  EXPECT_EQ(NamesBesideLists(), std::vector<std::string>{});
}

// A real full disk: a small tmpfs mounted over the scratch folder in a
// mount namespace of this test's own.
class FullDisk : public ListReplacement {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
    if (::unshare(CLONE_NEWNS) != 0) GTEST_SKIP() << "no mount namespace of our own: " << std::strerror(errno);
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      GTEST_SKIP() << "cannot make the mounts private: " << std::strerror(errno);
    if (::mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=512k,mode=0755") != 0)
      GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(dir.path().c_str(), MNT_DETACH);
  }
  // Fills the disk, then gives back `free_bytes`.
  void FillLeaving(std::size_t free_bytes) {
    const auto filler = dir / "filler";
    {
      std::ofstream out(filler, std::ios::binary);
      const std::string block(4096, 'f');
      while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
      }
    }
    const auto size = std::filesystem::file_size(filler);
    ASSERT_GT(size, free_bytes);
    std::filesystem::resize_file(filler, size - free_bytes);
  }
  bool mounted_ = false;
};

TEST_F(FullDisk, KeepsYesterdaysListsAndReports101) {
  std::vector<quorvane_fixtures::FileEntry> files;
  files.reserve(400);
  for (int i = 0; i < 400; ++i) files.push_back({"FILE" + std::to_string(i) + ".ZIP", "a file", 3, 8, "01-01-93"});
  Install(Board(std::move(files)));
  PlantYesterdaysLists();
  FillLeaving(8192);  // FList.txt needs more than this
  const auto yesterday = Snapshot();
  const auto r = Run();
  EXPECT_EQ(r.exit_code, 101) << r.out << r.err;
  EXPECT_TRUE(r.out.starts_with("Quorvane 2.0\nRuntime error 101 at ")) << r.out;
  EXPECT_EQ(r.err, "quorvane: cannot write FList.txt: No space left on device\n");
  EXPECT_EQ(Snapshot(), yesterday);

  std::filesystem::remove(dir / "filler");
  const auto again = Run();
  ASSERT_EQ(again.exit_code, 0) << again.out << again.err;
  EXPECT_TRUE(IsTodaysList(Read("FList.txt")));
  EXPECT_GT(Read("FList.txt").size(), 8192u);
  EXPECT_EQ(NamesBesideLists(), std::vector<std::string>{});
}

}  // namespace
