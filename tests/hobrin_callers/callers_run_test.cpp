// hobrin-callers run as a sysop runs it, on histories that hobrin's own
// logons and logoffs wrote and on damaged ones written by hand: the calls
// newest first with the logoff's figures, a call still on line shown as
// such, the mailer's sessions as what they are, nothing of the phone groups,
// every output replaced together or not at all, inbound.his never touched.
#include <algorithm>

#include "call_record.h"
#include "callers_support.h"
#include "fixtures/support/tree_snapshot.h"

namespace {

using fixtures::ReadFile;
using fixtures::WriteFile;
using hobrin_fixtures::Caller;
using hobrin_fixtures::Installation;
using hobrin_fixtures::StandardDoorSys;
using testsupport::Lines;

// Runs the built hobrin-callers on histories in a scratch installation and compares its exit code,
// messages and output files. One fixture lets hobrin write the history through real logons and
// logoffs, another appends damaged records by hand, and a table of failing runs checks that old
// outputs survive. Bulletins are read as bytes, while the JSON goes through ReadBack, which turns
// it into plain lines. Install has to come before any run, and in the two-call fixture the order
// of logon, user list and logoff decides the figures.
constexpr const char* kUserList = "C:\\BBS\\user.lst";

// Looks for a whole line, equal from end to end, so a wrong figure in any field of a call fails
// the test.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The mailer's header and one mail session; user 1 has 120 KB up and 250.5
// KB down before the first call.
Installation Node() {
  Installation installation;
  // The second entry is user 1. These totals are the starting point from which the logoff's
  // transfer figures are worked out in TwoCalls.
  installation.users = {{0, 0}, {120, 250.5}};
  installation.history.push_back(hobrin_fixtures::MailCallRecord({}));  // Mail hub, 2:280/1, 1994-03-06 23:10
  return installation;
}

// Leaves a history of four records: the header, the mail session, John's finished call and Anna's
// open one, with her state file in node2.
class CallersOfHobrinsRuns : public CallersRun {
 protected:
  // JOHN SMITH calls on node 1 and leaves after 1060 s, having moved files;
  // ANNA logs on at node 2 and is still on line.
  void TwoCalls() {
    Install(Node());
    ASSERT_EQ(Logon("1994-03-07 09:05:03").exit_code, 0);
    // Written between logon and logoff, since the logoff measures what moved against the totals at
    // logon. 182.5 - 120 = 62.5 KB gives 64000 bytes up, and 1274.5 - 250.5 = 1024 KB gives
    // 1048576 bytes down.
    WriteFile(Host(kUserList), hobrin_fixtures::UserListBytes({{0, 0}, {182.5, 1274.5}}));
    // 09:05:03 to 09:22:43 is 17 minutes 40 seconds, the 1060 seconds expected later.
    ASSERT_EQ(Logoff("1994-03-07 09:22:43").exit_code, 0);
    Caller anna;
    anna.name = "ANNA NOWAK";
    anna.city = "Krak\xA2w";
    WriteFile(dir / "node2" / "door.sys", hobrin_fixtures::DoorSysText(StandardDoorSys(anna)));
    ASSERT_EQ(RunAt("1994-03-07 10:00:00", {"/O", "2"}, "", "node2").exit_code, 0);
    // The state file is what tells a call on line from one that was never logged off, so the tests
    // rest on its being here.
    ASSERT_TRUE(std::filesystem::exists(dir / "node2" / "bbs2.inf"));
  }
  // Names one folder as --node=FOLDER and the other as two words, so both spellings of the option
  // are exercised.
  std::vector<std::string> Nodes() const {
    return {"--node=" + (dir / "node").string(), "--node", (dir / "node2").string()};
  }
};

TEST_F(CallersOfHobrinsRuns, ListTheLogoffsFiguresAndACallStillOnLine) {
  TwoCalls();
  std::vector<std::string> words = Nodes();
  words.push_back("--json=callers.json");
  const auto r = Callers(words);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
  // Records 3, 2, 1 (the header, record 0, is no call). John's record was
  // stamped at his logoff: 1060 s is 18 minutes begun, 64,000 bytes up 63 KB
  // (62.5 rounded away from zero), 1,048,576 down 1024 KB.
  const std::string msg = Output("CALLERS.MSG");
  // The rows run on into the bottom frame, which proves that nothing is listed after record 1.
  // Anna's logon wrote figures into her record too, but the note takes their place.
  const std::string rows = " \xB3"
                           "ANNA NOWAK (User #1)      \xB3"
                           "Krak\xA2w          \xB3"
                           "03-07-94\xB3"
                           "10:00\xB3"
                           " still on line  \xB3\r\n"
                           " \xB3"
                           "JOHN SMITH (User #1)      \xB3"
                           "Portland, OR    \xB3"
                           "03-07-94\xB3"
                           "09:22\xB3"
                           "  18\xB3"
                           "   63\xB3"
                           " 1024\xB3\r\n"
                           " \xB3"
                           "Mail hub                  \xB3"
                           "mail 2:280/1    \xB3"
                           "03-06-94\xB3"
                           "23:10\xB3"
                           "   1\xB3"
                           "    0\xB3"
                           "    0\xB3\r\n \xD4";
  EXPECT_NE(msg.find(rows), std::string::npos) << msg;

  const auto json = ReadBack("json", dir / "node" / "callers.json");
  ASSERT_EQ(json.exit_code, 0) << json.err;
  // The first field after the word call is the record's place in the file. The JSON keeps exact
  // seconds and bytes where the bulletin rounds, leaves the figures of an open call null, and has
  // turned the byte A2 into the letter it stands for in code page 437.
  EXPECT_EQ(json.out, "keys generator asked calls\n"
                      "asked 15\n"
                      "call|3|bbs|ANNA NOWAK (User #1)|Krak\u00f3w|-|1994-03-07|10:00:00|on line|None|None|None\n"
                      "call|2|bbs|JOHN SMITH (User #1)|Portland, OR|-|1994-03-07|09:22:43|ended|1060|64000|1048576\n"
                      "call|1|mail|Mail hub|Amsterdam|2:280/1|1994-03-06|23:10:00|ended|60|0|0\n");

  // Once Anna's logoff has run, her call has figures of its own.
  ASSERT_EQ(RunAt("1994-03-07 10:05:00", {"2"}, "", "node2").exit_code, 0);
  ASSERT_EQ(Callers(Nodes()).exit_code, 0);
  // The time column moves from 10:00 to 10:05 because the logoff stamps the record anew. Five
  // minutes passed and the user list did not change in between, so both transfer columns are 0.
  EXPECT_NE(Output("CALLERS.MSG")
                .find(" \xB3"
                      "ANNA NOWAK (User #1)      \xB3"
                      "Krak\xA2w          \xB3"
                      "03-07-94\xB3"
                      "10:05\xB3"
                      "   5\xB3"
                      "    0\xB3"
                      "    0\xB3\r\n"),
            std::string::npos)
      << Output("CALLERS.MSG");
}

TEST_F(CallersOfHobrinsRuns, ACallNoStateFileNamesShowsNoLogonFiguresEither) {
  TwoCalls();
  // Node 2 is not named (or went down and its state file is gone): Anna's
  // record still holds what her logon wrote, and it is said so.
  std::filesystem::remove(dir / "node2" / "bbs2.inf");
  // The run must still succeed. With no state file to vouch for the call, it can't be called on
  // line, and the figures in its record can't be taken for a logoff's.
  ASSERT_EQ(Callers({"--json=callers.json"}).exit_code, 0);
  EXPECT_NE(Output("CALLERS.MSG")
                .find(" \xB3"
                      "ANNA NOWAK (User #1)      \xB3"
                      "Krak\xA2w          \xB3"
                      "03-07-94\xB3"
                      "10:00\xB3"
                      " not logged off \xB3\r\n"),
            std::string::npos)
      << Output("CALLERS.MSG");
  const auto json = ReadBack("json", dir / "node" / "callers.json");
  EXPECT_TRUE(Has(Lines(json.out),
                  "call|3|bbs|ANNA NOWAK (User #1)|Krak\u00f3w|-|1994-03-07|10:00:00|no logoff|None|None|None"))
      << json.out << json.err;
  // John's record was completed by his logoff, so a missing state file takes nothing from it.
  EXPECT_TRUE(Has(Lines(json.out),
                  "call|2|bbs|JOHN SMITH (User #1)|Portland, OR|-|1994-03-07|09:22:43|ended|1060|64000|1048576"))
      << json.out;
}

TEST_F(CallersOfHobrinsRuns, CountsFromTheEndAndLeavesOutWhatIsAsked) {
  TwoCalls();
  std::vector<std::string> words = Nodes();
  // Every option that leaves something out is given at once, together with all four outputs, so
  // that each output has to honour them.
  for (const char* w : {"-n", "2", "--no-place", "--bbs-only", "--html=callers.html", "--json=callers.json"})
    words.emplace_back(w);
  const auto r = Callers(words);
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const auto json = ReadBack("json", dir / "node" / "callers.json");
  // The places are null in the JSON, shown as a dash, and the records keep their numbers 3 and 2.
  EXPECT_EQ(json.out, "keys generator asked calls\n"
                      "asked 2\n"
                      "call|3|bbs|ANNA NOWAK (User #1)|-|-|1994-03-07|10:00:00|on line|None|None|None\n"
                      "call|2|bbs|JOHN SMITH (User #1)|-|-|1994-03-07|09:22:43|ended|1060|64000|1048576\n")
      << json.err;
  for (const char* name : {"CALLERS.MSG", "CALLERS.CLR", "callers.html", "callers.json"}) {
    const std::string text = Output(name);
    EXPECT_NE(text.find("JOHN SMITH"), std::string::npos) << name;
    // Krak stops before the accented letter, so the same search works in the bulletins' code page
    // and in the encoding of the page and the JSON.
    for (const char* absent : {"Portland", "Krak", "Mail hub", "Amsterdam"})
      EXPECT_EQ(text.find(absent), std::string::npos) << name << " holds " << absent;
  }
}

TEST_F(CallersOfHobrinsRuns, NoOutputHoldsThePhoneGroups) {
  TwoCalls();  // both callers' phone is 503-555-1234: groups 555 and 1234
  std::vector<std::string> words = Nodes();
  // Mail sessions are left out because their net and node come from the same two fields and are
  // meant to be shown.
  words.emplace_back("--bbs-only");
  words.emplace_back("--html=callers.html");
  words.emplace_back("--json=callers.json");
  ASSERT_EQ(Callers(words).exit_code, 0);
  for (const char* name : {"CALLERS.MSG", "CALLERS.CLR", "callers.html", "callers.json"}) {
    const std::string text = Output(name);
    // An empty output would pass both searches below without proving anything.
    ASSERT_FALSE(text.empty()) << name;
    EXPECT_EQ(text.find("555"), std::string::npos) << name;
    EXPECT_EQ(text.find("1234"), std::string::npos) << name;
  }
}

// A history written by hand: the header, a whole call, one whose date is no
// date, one whose name holds an ESC sequence, and half a record at the end.
class CallersOfADamagedHistory : public CallersRun {
 protected:
  void SetUp() override {
    CallersRun::SetUp();
    // A skip in the base SetUp only returns from that function, so without this check the code
    // below would go on without what the base was to prepare.
    if (IsSkipped()) return;
    Install({});
    hobrin::HistoryRecord good = BbsCallRecord("JOHN SMITH (User #1)", "Portland, OR");
    good.OnlineSeconds = 600;
    hobrin::HistoryRecord bad_date = good;
    // There is no month 13, so this record has its full length but can't be dated. It becomes
    // record 2, and the record with the hostile name record 3.
    bad_date.Month = 13;
    hobrin::HistoryRecord hostile = good;
    hostile.CallerName = "EVE\x1b[2J\x07 (User #9)";
    std::string bytes = ReadFile(History());  // the header
    for (const auto& r : {good, bad_date, hostile}) bytes += hobrin_fixtures::HistoryRecordBytes(r);
    // The first 40 bytes of a record, as a write cut short would leave them. It has to come last,
    // or the records after it would no longer start where the reader expects them.
    bytes += hobrin_fixtures::HistoryRecordBytes(good).substr(0, 40);
    WriteFile(History(), bytes);
  }
};

TEST_F(CallersOfADamagedHistory, ListsWhatIsWholeAndNamesTheRestInOneLine) {
  // Only the tree of drive C is compared, because the outputs go to the node's folder beside it.
  const fixtures::TreeSnapshot before = fixtures::SnapshotTree(dir / "C");
  const fixtures::TreeTimes times = fixtures::SnapshotTimes(dir / "C");
  const auto r = Callers({"--html=callers.html", "--json=callers.json"});
  EXPECT_EQ(r.exit_code, 0) << "a damaged old record never stops the nightly job";
  EXPECT_EQ(r.out, "");
  // The whole of stderr is compared: both faults share one line, the count is 2, and the record is
  // named by its place in the file with the date as it was read.
  EXPECT_EQ(r.err, "hobrin-callers: left out of the list 2 of " + History().string() +
                       " and the state files: the last 40 bytes (a partial record); record 2 (its date 1994-13-07 "
                       "09:05:00 is no date). The rest is listed; hobrin-dump shows a record in full.\n");
  const std::string msg = Output("CALLERS.MSG");
  EXPECT_NE(msg.find("\xB3"
                     "EVE^[[2J^G (User #9)      \xB3"),
            std::string::npos)
      << msg;
  EXPECT_NE(msg.find("\xB3"
                     "JOHN SMITH (User #1)      \xB3"),
            std::string::npos)
      << msg;
  for (const char* name : {"CALLERS.MSG", "CALLERS.CLR", "callers.html", "callers.json"}) {
    const std::string text = Output(name);
    // The CLR bulletin clears the screen with ESC [2J itself, so the search is for that sequence
    // followed by BEL, which can only come from the caller's name.
    EXPECT_EQ(text.find("\x1b[2J\x07"), std::string::npos) << name;
    EXPECT_EQ(text.find('\x07'), std::string::npos) << name;
  }
  const auto json = ReadBack("json", dir / "node" / "callers.json");
  // Still number 3 although record 2 was left out: numbers follow the file, not the list.
  EXPECT_TRUE(Has(Lines(json.out), "call|3|bbs|EVE^[[2J^G (User #9)|Portland, OR|-|1994-03-07|09:05:00|ended|600|0|0"))
      << json.out << json.err;
  EXPECT_EQ(fixtures::SnapshotTree(dir / "C"), before) << "inbound.his is only read";
  // The times are compared as well, since rewriting a file with the same bytes would leave the
  // first snapshot equal.
  EXPECT_EQ(fixtures::SnapshotTimes(dir / "C"), times);
}

TEST_F(CallersOfADamagedHistory, AStateFileThatHoldsNoStateIsNamedAndPassedOver) {
  // Two lines only, so the file can't be read as a state, and the run has to go on without it.
  WriteFile(dir / "node" / "bbs1.inf", "1000\r\n0\r\n");  // a logon cut short
  const auto r = Callers({"--node=" + (dir / "node").string()});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.err.find((dir / "node" / "bbs1.inf").string() + " (it holds no whole state"), std::string::npos) << r.err;
  // The state file joins the damaged records in the same single line of stderr.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
}

// Yesterday's outputs stay, all of them, when any part of a run fails.
struct FailedRunCase {
  const char* what;
  std::vector<std::string> words;  // "NODE" stands for the node's folder
  // Whether Callers adds the fixture's history as the last word. It is false where the case names
  // a history of its own.
  bool with_history;
  int exit_code;
  // A piece of the message that has to appear in stderr, not the whole of it.
  const char* err;
};

class FailedRun : public CallersRun, public ::testing::WithParamInterface<FailedRunCase> {};

TEST_P(FailedRun, KeepsYesterdaysOutputs) {
  Install(Node());
  // Each file gets its own name as content, so a file overwritten by another output would be
  // noticed too.
  for (const char* name : {"CALLERS.MSG", "CALLERS.CLR", "callers.html", "callers.json"})
    WriteFile(dir / "node" / name, std::string("yesterday's ") + name);
  std::vector<std::string> words = GetParam().words;
  // Replaces the first NODE in a word and no more, so a case can use it once in each word.
  for (auto& w : words)
    if (w.find("NODE") != std::string::npos) w.replace(w.find("NODE"), 4, (dir / "node").string());
  const auto r = Callers(words, GetParam().with_history);
  EXPECT_EQ(r.exit_code, GetParam().exit_code) << r.out << r.err;
  EXPECT_NE(r.err.find(GetParam().err), std::string::npos) << r.err;
  // The two bulletins are checked in every case, though hardly any case names them, because a run
  // writes them without being asked.
  for (const char* name : {"CALLERS.MSG", "CALLERS.CLR", "callers.html", "callers.json"})
    EXPECT_EQ(Output(name), std::string("yesterday's ") + name);
  // A failed run must not leave its half-made temporary files in the folder either.
  for (const auto& entry : std::filesystem::directory_iterator(dir / "node"))
    EXPECT_FALSE(entry.path().string().ends_with(".tmp")) << entry.path();
}

// The exit codes tell the causes apart: 2 for a history that isn't there, 5 for one that is not a
// regular file, 3 for a missing folder and 64 for words that can't be used. The last two cases
// spell one file in two ways, such as callers.json and ./callers.json, so comparing the words as
// text would not catch them.
INSTANTIATE_TEST_SUITE_P(
    Failures, FailedRun,
    ::testing::Values(
        FailedRunCase{"no_history", {"--html=callers.html", "/nonexistent/inbound.his"}, false, 2, "inbound.his"},
        FailedRunCase{"history_is_a_folder", {"--json=callers.json", "NODE"}, false, 5, "not a regular file"},
        FailedRunCase{"page_folder_missing", {"--json=callers.json", "--html=NODE/gone/callers.html"}, true, 3, "gone"},
        FailedRunCase{"node_folder_missing", {"--html=callers.html", "--node=NODE/gone"}, true, 3, "--node names"},
        FailedRunCase{"usage", {"--html=callers.html", "--count=0"}, true, 64, "not a number from 1 to 999"},
        FailedRunCase{"page_over_the_history",
                      {"--html=NODE/../C/FD/inbound.his"},
                      true,
                      64,
                      "--html names the history file itself"},
        FailedRunCase{"two_outputs_one_file",
                      {"--json=callers.json", "--clr=./callers.json"},
                      true,
                      64,
                      "--clr and --json name the same file"}));

TEST_F(CallersRun, HelpAndVersionTouchNothing) {
  Install(Node());
  const fixtures::TreeSnapshot before = fixtures::SnapshotTree(dir.path());
  for (const char* word : {"--help", "-h", "--version"}) {
    // No history is named, so these words have to be answered before one is looked for.
    const auto r = Callers({word}, false);
    EXPECT_EQ(r.exit_code, 0) << word;
    EXPECT_NE(r.out.find("hobrin-callers"), std::string::npos) << word;
    EXPECT_EQ(r.err, "");
  }
  // The snapshot takes in the whole scratch folder, so a bulletin written to the node's folder
  // would show.
  EXPECT_EQ(fixtures::SnapshotTree(dir.path()), before);
}

TEST_F(CallersRun, AnEmptyHistoryGivesAnEmptyList) {
  Installation empty = Node();
  empty.history.clear();
  // Without this the file would still hold the header record, which is the case of a history with
  // no calls rather than an empty one.
  empty.history_header = false;
  Install(empty);
  ASSERT_EQ(Callers({"--json=callers.json"}).exit_code, 0);
  EXPECT_NE(Output("CALLERS.MSG").find("No calls recorded yet."), std::string::npos);
  const auto json = ReadBack("json", dir / "node" / "callers.json");
  // The list is there but empty, and 15 is the count used when none is asked for.
  EXPECT_EQ(json.out, "keys generator asked calls\nasked 15\n") << json.err;
}

}  // namespace
