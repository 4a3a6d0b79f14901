// The standard-error line of a stopped run names the fix where it can: the
// DOSDRIVE_ variable a drive letter needs, and names from damaged files shown
// without their control bytes acting on the terminal.
#include "tests/quorvane/run_fixture.h"
#include "tests/support/text_transfer_damage.h"

namespace {

struct DriveCase {
  const char* what;
  const char* header;          // the header file setting
  bool map_c;                  // DOSDRIVE_C set
  const char* shown_variable;  // what the line tells to set
};

class UnmappedDrive : public QuorvaneRun, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(UnmappedDrive, StopNamesTheVariableToSet) {
  const DriveCase& c = GetParam();
  quorvane_fixtures::Installation installation = Board();
  installation.settings.HeaderFile = c.header;
  if (c.header[0] != 'C') installation.header_text.reset();  // no other drive has a place on this disk
  Install(installation);
  std::vector<std::string> env, unset;
  if (c.map_c) env.push_back("DOSDRIVE_C=" + (dir / "C").string());
  else unset.push_back("DOSDRIVE_C");
  unset.push_back("DOSDRIVE_Q");
  const auto r =
      testsupport::RunProgram({{testsupport::BuiltProgram("quorvane").string(), "AUTO"}, env, unset, "", dir.path()});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, std::string("Quorvane 2.0\nFile not found: ") + c.header + "\n") << "the report is unchanged";
  EXPECT_NE(r.err.find(std::string("set ") + c.shown_variable + " to the host directory"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Drives, UnmappedDrive,
                         ::testing::Values(DriveCase{"no_variable_at_all", "C:\\BBS\\HEADER.TXT", false, "DOSDRIVE_C"},
                                           DriveCase{"another_drive", "q:\\HEADER.TXT", true, "DOSDRIVE_Q"}),
                         [](const auto& p) { return std::string(p.param.what); });

// A list on a drive without its variable: the run ends at the list's
// creation (path not found), and its line names the variable too.
TEST_F(QuorvaneRun, AListOnAnUnmappedDriveNamesTheVariableToSet) {
  quorvane_fixtures::Installation installation = Board();
  installation.settings.ClrListPath = "Q:\\";
  Install(installation);
  const auto r = testsupport::RunProgram({{testsupport::BuiltProgram("quorvane").string(), "AUTO"},
                                          {"DOSDRIVE_C=" + (dir / "C").string()},
                                          {"DOSDRIVE_Q"},
                                          "",
                                          dir.path()});
  EXPECT_EQ(r.exit_code, 3) << r.out;
  EXPECT_NE(r.err.find("cannot create Q:\\TOP10.CLR: drive Q: is not mapped (set DOSDRIVE_Q"), std::string::npos)
      << r.err;
}

struct HostFolderCase {
  const char* what;
  const char* drive_c;  // DOSDRIVE_C, "{dir}" for the scratch folder
  const char* header;   // the header file setting; nothing is there
  const char* says;     // on the stderr line after the name, "{dir}" as above
};

class HostFolderShown : public QuorvaneRun, public ::testing::WithParamInterface<HostFolderCase> {};

// The line names the cause on the host: the variable and the folder it
// names when that is not there, else how far the name was followed.
TEST_P(HostFolderShown, StopNamesTheHostFolderReached) {
  const HostFolderCase& c = GetParam();
  const auto placed = [this](std::string text) { return testsupport::PlacedIn(std::move(text), dir.path()); };
  quorvane_fixtures::Installation installation = Board();
  installation.settings.HeaderFile = c.header;
  installation.header_text.reset();
  Install(installation);
  const auto r = testsupport::RunProgram({{testsupport::BuiltProgram("quorvane").string(), "AUTO"},
                                          {"DOSDRIVE_C=" + placed(c.drive_c)},
                                          {},
                                          "",
                                          dir.path()});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, std::string("Quorvane 2.0\nFile not found: ") + c.header + "\n") << "the report is unchanged";
  EXPECT_EQ(r.err, "quorvane: cannot open " + std::string(c.header) + ": " + placed(c.says) + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, HostFolderShown,
    ::testing::Values(HostFolderCase{"drive_folder_missing", "/nonexistent", "C:\\BBS\\HEADER.TXT",
                                     "DOSDRIVE_C names /nonexistent, which does not exist (set DOSDRIVE_C to the host "
                                     "directory of drive C:)"},
                      HostFolderCase{"drive_folder_a_file", "{dir}/FList.cnf", "C:\\BBS\\HEADER.TXT",
                                     "DOSDRIVE_C names {dir}/FList.cnf, which is not a folder (set DOSDRIVE_C to the "
                                     "host directory of drive C:)"},
                      HostFolderCase{"folder_missing", "{dir}/C", "C:\\BBS\\TEXT\\HEADER.TXT",
                                     "No such directory (no TEXT in {dir}/C/BBS/)"},
                      HostFolderCase{"file_missing", "{dir}/C/", "c:\\bbs\\HEADER.TXT",
                                     "No such file (no HEADER.TXT in {dir}/C/BBS/)"}),
    [](const auto& p) { return std::string(p.param.what); });

TEST_F(QuorvaneRun, AMappedDriveWithoutTheFileSaysNoSuchFile) {
  quorvane_fixtures::Installation installation = Board();
  installation.header_text.reset();
  Install(installation);
  const auto r = Run();
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.err.find("DOSDRIVE"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("No such file"), std::string::npos) << r.err;
}

// A damaged FList.cnf whose header name holds a screen-clearing sequence and
// a bell: the stop's line shows them as ^[ and ^G.
TEST_F(QuorvaneRun, ANameFromADamagedFileIsShownEscaped) {
  quorvane_fixtures::Installation installation = Board();
  installation.settings.HeaderFile = "C:\\BBS\\\x1b[2J\x07HEAD.TXT";
  installation.header_text.reset();
  Install(installation);
  const auto r = Run();
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.err.find("cannot open C:\\BBS\\^[[2J^GHEAD.TXT"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find_first_of("\x1b\x07"), std::string::npos) << "no raw control byte reaches the terminal";
}

}  // namespace
