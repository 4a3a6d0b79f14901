// A run that could not finish what it must write stops before it writes
// anything: a logoff whose node folder will not let it delete the state file
// (FrontDoor's files stay as the logon left them, and the logoff can be run
// again once the folder is mended), and a logon whose FrontDoor folder will
// not take the note of its record.
#include <sys/stat.h>

#include "hobrin_run.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

class UndeletableState : public HobrinRun {
 protected:
  bool as_nobody = testsupport::RunningAsRoot();

  // The BBS's own user runs the program: as root, nobody stands in. At the
  // host's time: the clock library would not follow the change of user.
  testsupport::ProgramResult RunAsUser(std::vector<std::string> words) const {
    std::vector<std::string> args = {program.string()};
    args.insert(args.end(), words.begin(), words.end());
    return testsupport::RunProgram({as_nobody ? testsupport::AsNobody(args) : args,
                                    {"DOSDRIVE_C=" + (dir / "C").string(), "TZ=UTC"},
                                    {},
                                    "",
                                    dir / "node"});
  }
};

TEST_F(UndeletableState, LogoffRefusesBeforeWritingAndCanBeRunAgain) {
  if (as_nobody && !testsupport::CanRunAsNobody())
    GTEST_SKIP() << "root may delete any file, and setpriv is missing to run the logoff as nobody";
  hobrin_fixtures::Installation installation;
  installation.users = {{0, 0}, {120, 250.5}};
  Install(installation);
  if (as_nobody) testsupport::GiveToNobody(dir.path());
  const auto logon = RunAsUser({"/O", "1"});
  ASSERT_EQ(logon.exit_code, 0) << logon.out << logon.err;
  const std::string history = Read("C:\\FD\\inbound.his"), last_call = Read("C:\\FD\\lastcall.fd");
  const std::string state = fixtures::ReadFile(dir / "node" / "bbs1.inf");
  ASSERT_EQ(HistoryAt(HistoryCount() - 1).BytesUp, 120 * 1024);

  ASSERT_EQ(::chmod((dir / "node").c_str(), 0555), 0);
  const auto refused = RunAsUser({"1"});
  ::chmod((dir / "node").c_str(), 0755);
  EXPECT_EQ(refused.exit_code, 5) << refused.out << refused.err;
  EXPECT_NE(refused.out.find("Runtime error 005 at "), std::string::npos) << refused.out;
  EXPECT_NE(refused.err.find("cannot delete bbs1.inf: Permission denied; nothing was written"), std::string::npos)
      << refused.err;
  EXPECT_TRUE(Read("C:\\FD\\inbound.his") == history) << "the refused logoff rewrote inbound.his";
  EXPECT_TRUE(Read("C:\\FD\\lastcall.fd") == last_call) << "the refused logoff rewrote lastcall.fd";
  EXPECT_EQ(fixtures::ReadFile(dir / "node" / "bbs1.inf"), state);

  const auto again = RunAsUser({"1"});
  ASSERT_EQ(again.exit_code, 0) << again.out << again.err;
  // The logon stored the caller's whole totals; the logoff, those of the call.
  EXPECT_EQ(HistoryAt(HistoryCount() - 1).BytesUp, 0) << "the logoff run again did not correct the record";
  EXPECT_FALSE(fs::exists(dir / "node" / "bbs1.inf"));
}

TEST_F(UndeletableState, LogonInAFrontDoorFolderWithoutNewFilesRefusesBeforeWriting) {
  if (as_nobody && !testsupport::CanRunAsNobody())
    GTEST_SKIP() << "root may create files anywhere, and setpriv is missing to run the logon as nobody";
  Install(hobrin_fixtures::Installation{});
  if (as_nobody) testsupport::GiveToNobody(dir.path());
  const std::string history = Read("C:\\FD\\inbound.his"), last_call = Read("C:\\FD\\lastcall.fd");
  ASSERT_EQ(::chmod((dir / "C" / "FD").c_str(), 0555), 0);
  const auto refused = RunAsUser({"/O", "1"});
  ::chmod((dir / "C" / "FD").c_str(), 0755);
  EXPECT_EQ(refused.exit_code, 5) << refused.out << refused.err;
  EXPECT_NE(refused.err.find("cannot create C:\\FD\\hobrin.int: Permission denied; nothing was written to "
                             "FrontDoor's files"),
            std::string::npos)
      << refused.err;
  EXPECT_TRUE(Read("C:\\FD\\inbound.his") == history);
  EXPECT_TRUE(Read("C:\\FD\\lastcall.fd") == last_call);
  EXPECT_EQ(fixtures::ReadFile(dir / "node" / "bbs1.inf"), "") << "the state names no record";
  EXPECT_EQ(RunAsUser({"/O", "1"}).exit_code, 0) << "the logon run again";
}

}  // namespace
