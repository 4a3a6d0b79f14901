// hobrin-dump, the readable view of FrontDoor's files, on what a logon left:
// the BBS-call label only on Hobrin's own records, names shown escaped, and
// a clear refusal of what it cannot show.
#include "hobrin_run.h"

namespace {

// Starts the built program with the given words after its own path, adding no environment settings
// and no input. Files must therefore be named by host paths, which the tests get from Host().
testsupport::ProgramResult Dump(std::vector<std::string> words) {
  std::vector<std::string> args = {testsupport::BuiltProgram("hobrin-dump").string()};
  args.insert(args.end(), words.begin(), words.end());
  return testsupport::RunProgram({args, {}, {}, "", {}});
}

// The history ends up with four records: 0 from the installation, 1 and 2 pushed here, and 3
// appended by the logon. The numbers looked for below depend on that order.
TEST_F(HobrinRun, DumpLabelsOnlyHobrinsRecordsAsBbsCalls) {
  hobrin_fixtures::Installation installation;
  installation.history.push_back(hobrin_fixtures::MailCallRecord({}));  // a mail session of 2:280/1
  hobrin_fixtures::MailCall point;
  point.zone = 0;
  point.point = 7;  // zone 0 but a point: not a record Hobrin writes
  installation.history.push_back(hobrin_fixtures::MailCallRecord(point));
  hobrin_fixtures::Caller caller;
  caller.name = "ANNA \x1b[2JNOWAK";  // a damaged drop file
  caller.city = "Krak\xA2w";          // CP437 o with acute
  installation.door_sys = hobrin_fixtures::StandardDoorSys(caller);
  // Both mail records and the drop file must be set before this call, since the logon works on the
  // files it puts in place.
  Install(installation);
  // An assertion and not an expectation: without a successful logon there is no record 3 and no
  // new last call to look at.
  ASSERT_EQ(Logon("1994-03-07 09:05:03").exit_code, 0);

  const std::string his = Host("C:\\FD\\inbound.his").string();
  // With no record number the whole history is listed. The two mail records are searched for
  // inside the output because record 0 comes before them.
  const auto all = Dump({his});
  ASSERT_EQ(all.exit_code, 0) << all.err;
  // Record 0 is the installation's own first record.
  EXPECT_NE(all.out.find("record 1\n  date, time      1994-03-06 23:10:00\n"
                         "  address words   2:280/1.0   (a mail session: zone:net/node.point)\n"),
            std::string::npos)
      << all.out;
  // Zone 0 alone does not earn the BBS label: the point is 7, so the address is still shown as a
  // mail session.
  EXPECT_NE(all.out.find("record 2\n  date, time      1994-03-06 23:10:00\n"
                         "  address words   0:280/1.7   (a mail session: zone:net/node.point)\n"),
            std::string::npos)
      << all.out;
  const auto one = Dump({his, "3"});
  ASSERT_EQ(one.exit_code, 0) << one.err;
  // The address words carry the caller's phone groups, 555 and 1234, with zone and point both 0,
  // which gives the BBS label. The escape byte is shown as ^[ so that it cannot act on a terminal,
  // while byte A2 comes out unchanged.
  EXPECT_TRUE(one.out.starts_with("record 3\n  date, time      1994-03-07 09:05:03\n"
                                  "  address words   0:555/1234.0   (a BBS call: 0:phone A/phone B.0)\n"
                                  "  name            \"ANNA ^[[2JNOWAK (User #1)\"\n"
                                  "  from            \"Krak\xA2w\"\n"))
      << one.out;
  // A record number limits the output to that one record.
  EXPECT_EQ(one.out.find("record 2"), std::string::npos);

  const auto last = Dump({Host("C:\\FD\\lastcall.fd").string()});
  ASSERT_EQ(last.exit_code, 0) << last.err;
  EXPECT_TRUE(last.out.starts_with("last call\n  name            \"ANNA ^[[2JNOWAK (User #1)\"\n")) << last.out;
  // The check above covers only the start of the output; this one makes sure that no raw escape
  // byte appears anywhere in it.
  EXPECT_EQ(last.out.find('\x1b'), std::string::npos);
}

struct RefusalCase {
  const char* what;
  // "FOLDER" is a second placeholder and stands for the directory that holds the history file.
  std::vector<std::string> words;  // "HIS" stands for the history file
  int exit_code;
  const char* err;
};

// The fixture supplies the installed files, and the second base adds the table's rows to it.
class DumpRefusal : public HobrinRun, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DumpRefusal, SaysWhyWithANonZeroCode) {
  Install({});  // inbound.his holds its first record only
  // A copy, because the parameter is constant and its placeholders can be filled in only now: the
  // host path belongs to the running fixture and is unknown when the table is built.
  std::vector<std::string> words = GetParam().words;
  for (auto& w : words)
    if (w == "HIS") w = Host("C:\\FD\\inbound.his").string();
    else if (w == "FOLDER") w = Host("C:\\FD\\inbound.his").parent_path().string();
  const auto r = Dump(words);
  EXPECT_EQ(r.exit_code, GetParam().exit_code);
  EXPECT_NE(r.err.find(GetParam().err), std::string::npos) << r.err;
  // A refusal leaves standard output empty, so a caller who redirects it never gets the message
  // mixed in with data.
  EXPECT_EQ(r.out, "");
}

// Code 2 means the words themselves are wrong, code 1 that they were understood but the file could
// not serve them. With a single record only number 0 exists, so 5 is well formed yet past the end
// and gives 1, while "x1" gives 2.
INSTANTIATE_TEST_SUITE_P(
    Refusals, DumpRefusal,
    ::testing::Values(RefusalCase{"no_file", {}, 2, "usage: hobrin-dump"},
                      RefusalCase{"missing_file",
                                  {"/nonexistent/inbound.his"},
                                  1,
                                  "cannot read /nonexistent/inbound.his: No such file or directory"},
                      RefusalCase{"a_folder", {"FOLDER"}, 1, ": Is a directory"},
                      RefusalCase{"record_not_a_number", {"HIS", "x1"}, 2, "not a record number: x1"},
                      RefusalCase{"record_past_the_end", {"HIS", "5"}, 1, "holds 1 records"}),
    [](const auto& p) { return std::string(p.param.what); });

// Needs no fixture, as neither word reads a file. The version check stops just before the number,
// so a new release does not break it.
TEST(HobrinDump, AnswersHelpAndVersion) {
  const auto help = Dump({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.out.starts_with("usage: hobrin-dump inbound.his")) << help.out;
  const auto version = Dump({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_TRUE(version.out.starts_with("hobrin-dump (quorvane-hobrin ")) << version.out;
}

}  // namespace
