// How an unattended run ends when its input is missing or damaged.
#include <sys/stat.h>

#include "tests/quorvane/expected_text.h"
#include "tests/quorvane/run_fixture.h"

namespace {

using expected::kCrLf;

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

struct MissingCase {
  const char* what;
  void (*damage)(quorvane_fixtures::Installation&);
  const char* shown;
  const char* remove;  // host path, under the scratch dir, taken away after installing
  friend void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.what; }
};

class MissingInput : public QuorvaneRun, public ::testing::WithParamInterface<MissingCase> {};

// The stop names the file as formed, and yesterday's lists stay exactly as
// they were, with nothing left beside them; without earlier lists there are
// none afterwards either.
TEST_P(MissingInput, StopsWithTheNameAsFormedAndKeepsYesterdaysLists) {
  const MissingCase& c = GetParam();
  quorvane_fixtures::Installation installation = Board({{"A.ZIP", "a", 1, 1, "01-01-93"}});
  c.damage(installation);
  Install(installation);
  if (*c.remove) std::filesystem::remove_all(dir / c.remove);
  std::filesystem::create_directories(dir / "C/BBS");
  const auto untouched = Snapshot();
  auto r = Run();
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, std::string("Quorvane 2.0\nFile not found: ") + c.shown + "\n");
  EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
  EXPECT_EQ(Snapshot(), untouched) << "no list and no temporary file may appear";

  PlantYesterdaysLists();
  const auto yesterday = Snapshot();
  r = Run();
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(Snapshot(), yesterday);
}

INSTANTIATE_TEST_SUITE_P(Inputs, MissingInput,
                         ::testing::Values(
                             // The table's name is shown in capitals, whatever was looked for.
                             MissingCase{"boards_table", [](quorvane_fixtures::Installation&) {},
                                         "C:\\BBS\\FBOARDS.DAT", "C/BBS/FBOARDS.DAT"},
                             MissingCase{"boards_directory", [](auto& s) { s.settings.BoardsPath = "C:\\NOWHERE\\"; },
                                         "C:\\NOWHERE\\FBOARDS.DAT", "C/NOWHERE"},
                             MissingCase{"listing_without_backslash",
                                         [](auto& s) { s.areas[0].path = "C:\\BBS\\FILES"; }, "C:\\BBS\\FILESFILES.DIR",
                                         "C/BBS/FILESFILES.DIR"},
                             MissingCase{"header",
                                         [](auto& s) {
                                           s.settings.HeaderFile = "C:\\BBS\\NOHEAD.TXT";
                                           s.header_text.reset();
                                         },
                                         "C:\\BBS\\NOHEAD.TXT", ""},
                             MissingCase{"drive_without_folder",
                                         [](auto& s) {
                                           s.settings.HeaderFile = "Q:\\HEADER.TXT";
                                           s.header_text.reset();
                                         },
                                         "Q:\\HEADER.TXT", ""}),
                         [](const auto& param_info) { return std::string(param_info.param.what); });

TEST_F(QuorvaneRun, DamagedRecordFilesEndWithTheRunTimeErrorReport) {
  quorvane_fixtures::Installation installation = Board({{"A.ZIP", "first area's file", 1, 1, "01-01-93"}});
  installation.areas.push_back({"Second", "SECOND", "C:\\BBS\\", 1, {}});
  Install(installation);
  // The last area record is cut short: the complete one before it is listed.
  const std::string boards = fixtures::ReadFile(dir / "C/BBS/FBOARDS.DAT");
  fixtures::WriteFile(dir / "C/BBS/FBOARDS.DAT", boards.substr(0, 132 + 100));
  auto r = Run();
  EXPECT_EQ(r.exit_code, 100);
  EXPECT_TRUE(StartsWith(r.out.substr(r.out.find('\n') + 1), "Runtime error 100 at ")) << r.out;
  EXPECT_TRUE(r.out.ends_with(".\n") && !r.out.ends_with(".\r\n")) << "LF, as every line in a log: " << r.out;
  EXPECT_NE(r.err.find("C:\\BBS\\fboards.dat"), std::string::npos) << r.err;

  // An empty listing file has no record 0.
  fixtures::WriteFile(dir / "C/BBS/FBOARDS.DAT", boards);
  fixtures::WriteFile(dir / "C/BBS/SECOND.DIR", "");
  r = Run();
  EXPECT_EQ(r.exit_code, 100);
  EXPECT_NE(r.err.find("C:\\BBS\\SECOND.DIR"), std::string::npos) << r.err;

  // A listing whose length is not a whole number of records.
  fixtures::WriteFile(dir / "C/BBS/SECOND.DIR", std::string(147 + 20, ' '));
  r = Run();
  EXPECT_EQ(r.exit_code, 100);
}

TEST_F(QuorvaneRun, ShortSettingsFileEndsTheStart) {
  Install(Board());
  fixtures::WriteFile(dir / "FList.cnf", std::string(209, '\0'));
  const auto r = Run();
  EXPECT_EQ(r.exit_code, 100);
  EXPECT_TRUE(StartsWith(r.out, "Runtime error 100 at ")) << r.out;
  EXPECT_FALSE(std::filesystem::exists(dir / "FList.txt"));
}

TEST_F(QuorvaneRun, UnwritableTopListDirectoryIsPathNotFound) {
  quorvane_fixtures::Installation installation = Board();
  installation.settings.ClrListPath = "C:\\NONE\\";
  Install(installation);
  PlantYesterdaysLists();
  const auto yesterday = Snapshot();
  const auto r = Run();
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.err, "quorvane: cannot create C:\\NONE\\TOP10.CLR: No such directory (no NONE in " +
                       (dir / "C").string() + "/)\n");
  // FList.txt and TOP10.MSG were complete, but none of the lists is replaced
  // unless all of them are.
  EXPECT_EQ(Snapshot(), yesterday);
}

// The BBS's listings are only read, so a read-only one is read; one that may
// not be read at all counts as not found, with the host's reason.
TEST_F(QuorvaneRun, ReadOnlyListingIsReadAndAnUnreadableOneCountsAsMissing) {
  if (::geteuid() == 0)
    GTEST_SKIP() << "root may read and write any file (the check suite's ReadOnlyInputs runs as nobody)";
  Install(Board({{"A.ZIP", "first", 3, 8, "01-02-93"}}));
  ::chmod((dir / "C/BBS/FILES.DIR").c_str(), 0444);
  const auto r = Run();
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_NE(Read("FList.txt").find("A.ZIP"), std::string::npos);
  ::chmod((dir / "C/BBS/FILES.DIR").c_str(), 0200);
  const auto unreadable = Run();
  EXPECT_EQ(unreadable.exit_code, 2);
  EXPECT_NE(unreadable.out.find("File not found: C:\\BBS\\FILES.DIR"), std::string::npos);
  EXPECT_NE(unreadable.err.find("Permission denied"), std::string::npos) << unreadable.err;
}

}  // namespace
