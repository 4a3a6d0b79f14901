// Names built from file contents that would lead the host astray: a NUL byte
// (the host would see the name cut short) and ".." at the root of drive C:.
#include <string_view>

#include "tests/quorvane/run_fixture.h"

namespace {

using namespace std::string_view_literals;

struct NulCase {
  const char* what;
  void (*damage)(quorvane_fixtures::Installation&);
  const char* source;  // what the plain line on stderr names
};

class NulInName : public QuorvaneRun, public ::testing::WithParamInterface<NulCase> {};

TEST_P(NulInName, IsPathNotFoundBeforeTheHostSeesIt) {
  const NulCase& c = GetParam();
  quorvane_fixtures::Installation installation = Board({{"A.ZIP", "a", 3, 1, "01-01-93"}});
  Install(installation);
  // The damage goes into the settings and the table only: no host file can
  // carry a NUL byte in its name.
  c.damage(installation);
  fixtures::WriteFile(dir / "FList.cnf", quorvane_fixtures::SettingsBytes(installation.settings));
  fixtures::WriteFile(dir / "C/BBS/FBOARDS.DAT", quorvane_fixtures::AreaRecordBytes(installation.areas[0]));
  const std::string settings_before = fixtures::ReadFile(dir / "FList.cnf");
  std::size_t entries_before = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries_before += e.exists();

  const auto r = Run();
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_TRUE(r.out.find("Runtime error 003 at ") != std::string::npos) << r.out;
  EXPECT_NE(r.err.find(std::string(c.source) + " holds a NUL byte"), std::string::npos) << r.err;
  // Nothing was written in another file's place: the settings are as they were
  // and no new file appeared beside them. A run that stops places none of its
  // lists, not even those complete before the refused name.
  EXPECT_EQ(fixtures::ReadFile(dir / "FList.cnf"), settings_before);
  std::size_t entries_after = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) entries_after += e.exists();
  EXPECT_EQ(entries_after, entries_before);
  EXPECT_FALSE(Exists("FList.txt"));
  EXPECT_FALSE(Exists("C:\\BBS\\TOP10.MSG"));
  EXPECT_FALSE(Exists("C:\\BBS\\TOP10.CLR"));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, NulInName,
    ::testing::Values(
        // "FList.cnf" then NUL: cut at the NUL it would name the settings file.
        NulCase{"msg_path_naming_the_settings", [](auto& s) { s.settings.MsgListPath = "FList.cnf\0"sv; },
                "the setting MsgListPath"},
        NulCase{"msg_path_starting_with_nul", [](auto& s) { s.settings.MsgListPath = "\0C:\\BBS\\"sv; },
                "the setting MsgListPath"},
        NulCase{"clr_path_nul_in_the_middle", [](auto& s) { s.settings.ClrListPath = "C:\\BBS\\X\0Y\\"sv; },
                "the setting ClrListPath"},
        NulCase{"boards_path", [](auto& s) { s.settings.BoardsPath = "C:\\BBS\\\0"sv; }, "the setting BoardsPath"},
        NulCase{"header_file", [](auto& s) { s.settings.HeaderFile = "C:\\BBS\\HEADER.TXT\0X"sv; },
                "the setting HeaderFile"},
        NulCase{"area_path", [](auto& s) { s.areas[0].path = "C:\\BBS\\\0"sv; },
                "AreaPath or DirName of FBOARDS.DAT record 0"},
        NulCase{"dir_name", [](auto& s) { s.areas[0].dir_name = "FI\0LES"sv; },
                "AreaPath or DirName of FBOARDS.DAT record 0"}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

// The root of a drive has no parent: C:\..\ is C:\ itself.
TEST_F(QuorvaneRun, DotDotAtTheRootOfADriveStaysThere) {
  quorvane_fixtures::Installation installation = Board({{"A.ZIP", "a", 3, 1, "01-01-93"}});
  installation.settings.MsgListPath = "C:\\..\\";
  installation.settings.ClrListPath = "C:\\..\\..\\BBS\\..\\..\\BBS\\";
  Install(installation);
  const auto r = Run();
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "C" / "TOP10.MSG"));
  EXPECT_FALSE(std::filesystem::exists(dir / "TOP10.MSG"));
  EXPECT_TRUE(Exists("C:\\BBS\\TOP10.CLR"));
  EXPECT_FALSE(std::filesystem::exists(dir / "BBS"));
}

}  // namespace
