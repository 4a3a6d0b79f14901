// What a run tells on standard error beyond the report: the DOSDRIVE_
// variable a stored drive letter needs, a TZ the C library cannot read,
// and names from damaged files with their control bytes escaped.
#include <algorithm>

#include "hobrin_run.h"
#include "tests/support/run_in_terminal.h"
#include "tests/support/text_transfer_damage.h"

namespace {

namespace fs = std::filesystem;

TEST_F(HobrinRun, AnUnmappedDriveNamesTheVariableToSet) {
  Install({});
  const auto r = testsupport::RunProgram({{program.string(), "/O", "1"}, {"TZ=UTC"}, {"DOSDRIVE_C"}, "", dir / "node"});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_TRUE(r.out.starts_with("Hobrin Ver. 1.0\nRuntime error 003 at ")) << "the report is unchanged: " << r.out;
  EXPECT_NE(r.err.find("C:\\BBS\\status.dat: drive C: is not mapped (set DOSDRIVE_C to the host directory"),
            std::string::npos)
      << r.err;
}

// Mapped, but to a folder this host does not have: the stored folders are
// right, and the line says what is wrong instead.
TEST_F(HobrinRun, ADriveFolderThatIsNotThereNamesTheVariableAndTheFolder) {
  Install({});
  const auto r = RunAt("1994-03-07 10:00:00", {"/O", "1"}, "", "node", {"DOSDRIVE_C=/nonexistent"});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_TRUE(r.out.starts_with("Hobrin Ver. 1.0\nRuntime error 003 at ")) << "the report is unchanged: " << r.out;
  EXPECT_EQ(r.err, "hobrin: cannot open C:\\BBS\\status.dat: DOSDRIVE_C names /nonexistent, which does not exist (set "
                   "DOSDRIVE_C to the host directory of drive C:)\n");
}

// A folder that is not there: the line shows the host folder the name was
// followed to and what it lacks.
TEST_F(HobrinRun, AMissingFolderIsShownAsFarAsTheNameWent) {
  Install({});
  fs::remove_all(dir / "C/FD");
  const auto r = Logon("1994-03-07 10:00:00");
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_EQ(r.err,
            "hobrin: cannot open C:\\FD\\inbound.his: No such directory (no FD in " + (dir / "C").string() + "/)\n");
}

// A history through a text-mode transfer: the line says so, and how to mend it.
TEST_F(HobrinRun, AHistoryThroughATextModeTransferIsNamedAsSuch) {
  hobrin_fixtures::Installation installation;
  installation.history.push_back(hobrin_fixtures::MailCallRecord({}));  // minute 10: an LF byte
  Install(installation);
  testsupport::TransferAsText(Host("C:\\FD\\inbound.his"));
  const auto r = Logon("1994-03-07 10:00:00");
  EXPECT_EQ(r.exit_code, 100);
  EXPECT_EQ(
      r.err,
      "hobrin: cannot read C:\\FD\\inbound.his: the last record is cut short by the end of the file; it went "
      "through a text-mode transfer (every LF turned into CR LF): transfer it again in binary mode, or restore it "
      "from a backup\n");
}

struct ZoneCase {
  const char* what;
  const char* tz;
  bool hinted;
};

class ZoneHint : public HobrinRun, public ::testing::WithParamInterface<ZoneCase> {};

// Once a run, however many times the zone is looked up, and only for a value
// that silently becomes UTC.
TEST_P(ZoneHint, OnceForAZoneTheHostCannotRead) {
  const ZoneCase& c = GetParam();
  Install({});
  const auto r = RunAt("1994-03-07 10:00:00", {"/O", "1"}, "", "node", {std::string("TZ=") + c.tz});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::string hint =
      std::string("hobrin: TZ \"") + c.tz + "\" is neither a zone of this host nor a POSIX rule; UTC is used";
  if (c.hinted) {
    EXPECT_TRUE(r.err.starts_with(hint)) << r.err;
    EXPECT_NE(r.err.find("man hobrin"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "once a run: " << r.err;
  } else {
    EXPECT_EQ(r.err, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneHint,
    ::testing::Values(ZoneCase{"zone_name_not_on_this_host", "Europe/Nowhere", true},
                      ZoneCase{"rule_cut_short", "EST05 ", true}, ZoneCase{"host_zone_name", "Europe/Berlin", false},
                      ZoneCase{"posix_rule_without_zero", "EST5EDT", false}, ZoneCase{"table_entry", "CET-1", false},
                      ZoneCase{"table_entry_lower_case", "est05edt", false}, ZoneCase{"utc_itself", "UTC", false},
                      ZoneCase{"utc_as_the_host_writes_it", ":Etc/UTC", false}),
    [](const auto& p) { return std::string(p.param.what); });

TEST_F(HobrinRun, AControlByteInTheZoneIsShownEscaped) {
  Install({});
  const auto r = RunAt("1994-03-07 10:00:00", {"/O", "1"}, "", "node", {"TZ=CET\x1b[2J"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("TZ \"CET^[[2J\""), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
}

// status.dat names the user database's directory; a damaged one holds a
// colour sequence there.
TEST_F(HobrinRun, ANameFromADamagedFileIsShownEscaped) {
  hobrin_fixtures::Installation installation;
  installation.user_path = "C:\\BBS\\\x1b[31mUSERS\\";
  Install(installation);
  fs::remove_all(Host(installation.user_path + "user.lst").parent_path());
  const auto r = Logon("1994-03-07 10:00:00");
  EXPECT_EQ(r.exit_code, 3) << r.out << r.err;
  EXPECT_NE(r.err.find("cannot open C:\\BBS\\^[[31mUSERS\\user.lst"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
}

}  // namespace

namespace {

// On a terminal the report keeps the CR LF the terminal expects (it shows as
// CR CR LF once the terminal has added its own CR to the LF).
TEST_F(HobrinRun, OnATerminalTheReportEndsWithCrLf) {
  Install({});
  const auto r = testsupport::RunInTerminal(
      {{program.string(), "/O", "1"}, {"TZ=UTC", "TERM=xterm"}, {"DOSDRIVE_C"}, "", dir / "node"});
  EXPECT_EQ(r.exit_code, 3);
  EXPECT_TRUE(r.out.ends_with(".\r\r\n")) << r.out;
}

}  // namespace
