// hobrin-dump, the readable view of FrontDoor's files, on what a logon left:
// the BBS-call label only on Hobrin's own records, names shown escaped, and
// a clear refusal of what it cannot show.
#include "hobrin_run.h"

namespace {

// Runs the built hobrin-dump with `words` after its own path. The output is captured, not shown on
// a terminal, so names in the plain view come back as stored unless `--utf8` is among the words.
// `env` reaches the child process alone, which lets a test choose TZ.
testsupport::ProgramResult Dump(std::vector<std::string> words, std::vector<std::string> env = {},
                                std::string input = "") {
  std::vector<std::string> args = {testsupport::BuiltProgram("hobrin-dump").string()};
  args.insert(args.end(), words.begin(), words.end());
  return testsupport::RunProgram({args, std::move(env), {}, std::move(input), {}});
}

// `json` read by Python's own parser, and the values `expression` picks from
// it (`d` the document), one a line.
testsupport::ProgramResult ParsedJson(const std::string& json, const std::string& expression) {
  // `expression` is pasted into the script, so it must be something Python can iterate over.
  // print() writes a bare string as it is, but a string inside a tuple in its quoted form; the
  // expected texts below depend on that. Input that is not JSON ends the script with a non-zero
  // code and a traceback in `err`.
  return testsupport::RunProgram(
      {{"/usr/bin/python3", "-c", "import json, sys\nd = json.load(sys.stdin)\nfor v in " + expression + ": print(v)"},
       {},
       {},
       json,
       {}});
}

// The history ends up with four records: 0 from the installation, 1 and 2 pushed here, and 3
// appended by the logon.
TEST_F(HobrinRun, DumpLabelsOnlyHobrinsRecordsAsBbsCalls) {
  hobrin_fixtures::Installation installation;
  installation.history.push_back(hobrin_fixtures::MailCallRecord({}));  // a mail session of 2:280/1
  hobrin_fixtures::MailCall point;
  point.zone = 0;
  point.point = 7;  // zone 0 but a point: not a record Hobrin writes
  installation.history.push_back(hobrin_fixtures::MailCallRecord(point));
  hobrin_fixtures::Caller caller;
  // ESC [2J clears the screen of a terminal, so printing this name raw would wipe what the reader
  // sees.
  caller.name = "ANNA \x1b[2JNOWAK";  // a damaged drop file
  caller.city = "Krak\xA2w";          // CP437 o with acute
  installation.door_sys = hobrin_fixtures::StandardDoorSys(caller);
  Install(installation);
  ASSERT_EQ(Logon("1994-03-07 09:05:03").exit_code, 0);

  const std::string his = Host("C:\\FD\\inbound.his").string();
  const auto all = Dump({his});
  ASSERT_EQ(all.exit_code, 0) << all.err;
  // Record 0 is the installation's own first record.
  EXPECT_NE(all.out.find("record 1\n  date, time      1994-03-06 23:10:00\n"
                         "  address words   2:280/1.0   (a mail session: zone:net/node.point)\n"),
            std::string::npos)
      << all.out;
  // Zone 0 alone does not earn the BBS-call label: with point 7 the record is still shown as a
  // mail session.
  EXPECT_NE(all.out.find("record 2\n  date, time      1994-03-06 23:10:00\n"
                         "  address words   0:280/1.7   (a mail session: zone:net/node.point)\n"),
            std::string::npos)
      << all.out;
  // Record numbers count from 0, so 3 is the fourth and last record.
  const auto one = Dump({his, "3"});
  ASSERT_EQ(one.exit_code, 0) << one.err;
  // The ESC byte becomes the two characters ^[ and the stored [2J follows it, hence ^[[2J. Byte
  // 0xA2 is no control byte and passes through unchanged. The caller's phone, 555 and 1234, sits
  // in the net and node words.
  EXPECT_TRUE(one.out.starts_with("record 3\n  date, time      1994-03-07 09:05:03\n"
                                  "  address words   0:555/1234.0   (a BBS call: 0:phone A/phone B.0)\n"
                                  "  name            \"ANNA ^[[2JNOWAK (User #1)\"\n"
                                  "  from            \"Krak\xA2w\"\n"))
      << one.out;
  EXPECT_EQ(one.out.find("record 2"), std::string::npos);

  const auto last = Dump({Host("C:\\FD\\lastcall.fd").string()});
  ASSERT_EQ(last.exit_code, 0) << last.err;
  EXPECT_TRUE(last.out.starts_with("last call\n  name            \"ANNA ^[[2JNOWAK (User #1)\"\n")) << last.out;
  // Checks the whole output, not just the name's line.
  EXPECT_EQ(last.out.find('\x1b'), std::string::npos);
}

// For people: names in UTF-8 when asked, wherever the output goes, and the
// last call's time as a date in the host's zone beside the count.
TEST_F(HobrinRun, DumpShowsUtf8AndTheCallTimeAsADate) {
  hobrin_fixtures::Installation installation;
  hobrin_fixtures::Caller caller;
  // In CP437 0x9A is U with diaeresis, and 0xA2 below is o with acute; UTF-8 needs two bytes for
  // each.
  caller.name = "J\x9aRGEN";
  caller.city = "Krak\xA2w";
  installation.door_sys = hobrin_fixtures::StandardDoorSys(caller);
  Install(installation);
  ASSERT_EQ(Logon("1994-03-07 09:05:03").exit_code, 0);  // TZ=UTC
  const std::string his = Host("C:\\FD\\inbound.his").string();
  const std::string fd = Host("C:\\FD\\lastcall.fd").string();

  // No mail session was added this time, so the logon's record is number 1.
  const auto utf8 = Dump({"--utf8", his, "1"});
  ASSERT_EQ(utf8.exit_code, 0) << utf8.err;
  EXPECT_NE(utf8.out.find("  name            \"JÜRGEN (User #1)\"\n  from            \"Kraków\"\n"), std::string::npos)
      << utf8.out;
  const auto raw = Dump({his, "1"});
  EXPECT_NE(raw.out.find("\"J\x9aRGEN (User #1)\""), std::string::npos) << "off a terminal, unasked: as stored";

  // One stored count, three readings: 09:05:03 UTC is an hour later in Berlin and five hours
  // earlier in New York, as neither is on summer time on 7 March.
  for (const auto& [zone, shown] :
       {std::pair{"Europe/Berlin", "1994-03-07 10:05:03 CET"}, std::pair{"America/New_York", "1994-03-07 04:05:03 EST"},
        std::pair{"UTC", "1994-03-07 09:05:03 UTC"}}) {
    const auto last = Dump({"--utf8", fd}, {std::string("TZ=") + zone});
    ASSERT_EQ(last.exit_code, 0) << last.err;
    EXPECT_NE(last.out.find("  call time       763031103 seconds since 1970, " + std::string(shown) + "\n"),
              std::string::npos)
        << zone << ":\n"
        << last.out;
  }
}

// For scripts: one JSON document, read here by Python's parser.
TEST_F(HobrinRun, DumpWritesJsonForScripts) {
  hobrin_fixtures::Installation installation;
  installation.history.push_back(hobrin_fixtures::MailCallRecord({}));  // 2:280/1
  hobrin_fixtures::Caller caller;
  // The quote and the backslash must be escaped for the document to parse at all, while ESC must
  // come out as the visible ^[ here too.
  caller.name = "ANNA \x1b[2J\"NOWAK\\";  // a damaged drop file: ESC, a quote, a backslash
  caller.city = "Krak\xA2w";
  installation.door_sys = hobrin_fixtures::StandardDoorSys(caller);
  Install(installation);
  ASSERT_EQ(Logon("1994-03-07 09:05:03").exit_code, 0);
  const std::string his = Host("C:\\FD\\inbound.his").string();

  const auto all = Dump({"--json", his});
  ASSERT_EQ(all.exit_code, 0) << all.err;
  // Three single values come first, then one tuple for each record, so every record prints on a
  // line of its own.
  const auto records = ParsedJson(all.out, "[d['file'], len(d['records']), d['partial_record_bytes']] + "
                                           "[(r['number'], r['bbs_call'], r['zone'], r['net'], r['node']) "
                                           "for r in d['records']]");
  EXPECT_EQ(records.exit_code, 0) << records.err << all.out;
  EXPECT_EQ(records.out, his + "\n3\n0\n(0, True, 0, 0, 0)\n(1, False, 2, 280, 1)\n(2, True, 0, 555, 1234)\n")
      << all.out;
  // Asking for one record still gives a `records` array, now with a single element, so a script
  // can read both forms alike.
  const auto one = Dump({"--json", his, "2"});
  ASSERT_EQ(one.exit_code, 0) << one.err;
  const auto call = ParsedJson(one.out, "[(r['number'], r['date_time'], r['name'], r['from'], r['online_seconds'], "
                                        "r['bytes_up'], r['bytes_down'], r['cost']) for r in d['records']]");
  EXPECT_EQ(call.exit_code, 0) << call.err << one.out;
  // Four backslashes in this literal are two in Python's output, because a tuple shows its strings
  // quoted; the name itself holds one. The seconds are read back from the file, so the test does
  // not fix the figure a logon stores.
  EXPECT_EQ(call.out, "(2, '1994-03-07 09:05:03', 'ANNA ^[[2J\"NOWAK\\\\ (User #1)', 'Kraków', " +
                          std::to_string(HistoryAt(2).OnlineSeconds) + ", 0, 0, 0)\n")
      << one.out;

  // `call_time_local` depends on the zone, so TZ is pinned.
  const auto last = Dump({"--json", Host("C:\\FD\\lastcall.fd").string()}, {"TZ=UTC"});
  ASSERT_EQ(last.exit_code, 0) << last.err;
  const auto block = ParsedJson(last.out, "[d['last_call'][k] for k in ('name', 'phone_groups', 'call_time', "
                                          "'call_time_local')]");
  // These values are printed bare, so the backslash appears once, unlike in the tuple above.
  EXPECT_EQ(block.out, "ANNA ^[[2J\"NOWAK\\ (User #1)\n[555, 1234]\n763031103\n1994-03-07 09:05:03 UTC\n") << last.out;

  // A file ending in a partial record: the whole ones still a document, exit 1.
  fixtures::WriteFile(his, fixtures::ReadFile(his) + std::string(10, '\0'));
  // Three records of 102 bytes and 10 more make 316 bytes. The history stays damaged from here on,
  // so this step has to come last.
  const auto cut = Dump({"--json", his});
  EXPECT_EQ(cut.exit_code, 1);
  // The complaint goes to standard error, which keeps standard output parseable.
  EXPECT_NE(cut.err.find("ends in a partial record of 10 bytes"), std::string::npos) << cut.err;
  EXPECT_EQ(ParsedJson(cut.out, "[d['partial_record_bytes'], len(d['records'])]").out, "10\n3\n") << cut.out;
}

struct RefusalCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* what;
  // "FOLDER" likewise stands for the directory that holds it.
  std::vector<std::string> words;  // "HIS" stands for the history file
  // 2 when the words themselves are wrong, 1 when they are well formed but the file or record
  // cannot be shown.
  int exit_code;
  const char* err;
};

class DumpRefusal : public HobrinRun, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DumpRefusal, SaysWhyWithANonZeroCode) {
  Install({});  // inbound.his holds its first record only
  // A copy, because the parameters are built before the fixture has a folder; the real paths can
  // be filled in only now.
  std::vector<std::string> words = GetParam().words;
  for (auto& w : words)
    if (w == "HIS") w = Host("C:\\FD\\inbound.his").string();
    else if (w == "FOLDER") w = Host("C:\\FD\\inbound.his").parent_path().string();
  const auto r = Dump(words);
  EXPECT_EQ(r.exit_code, GetParam().exit_code);
  EXPECT_NE(r.err.find(GetParam().err), std::string::npos) << r.err;
  // A refusal prints nothing on standard output, so a script never takes part of a dump for a
  // result.
  EXPECT_EQ(r.out, "");
}

// "5" is a valid number but the history holds only record 0, hence code 1, while "x1" gives 2. The
// last row names a record that exists, so what is refused is the option's place after the file.
INSTANTIATE_TEST_SUITE_P(
    Refusals, DumpRefusal,
    ::testing::Values(RefusalCase{"no_file", {}, 2, "usage: hobrin-dump"},
                      RefusalCase{"missing_file",
                                  {"/nonexistent/inbound.his"},
                                  1,
                                  "cannot read /nonexistent/inbound.his: No such file or directory"},
                      RefusalCase{"a_folder", {"FOLDER"}, 1, ": Is a directory"},
                      RefusalCase{"record_not_a_number", {"HIS", "x1"}, 2, "not a record number: x1"},
                      RefusalCase{"record_past_the_end", {"HIS", "5"}, 1, "holds 1 records"},
                      RefusalCase{"an_unknown_word", {"--xml", "HIS"}, 2, "usage: hobrin-dump"},
                      RefusalCase{"a_word_after_the_file", {"HIS", "0", "--json"}, 2, "usage: hobrin-dump"}),
    [](const auto& p) { return std::string(p.param.what); });

// Needs no installation, so it does without the HobrinRun fixture.
TEST(HobrinDump, AnswersHelpAndVersion) {
  const auto help = Dump({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.out.starts_with("usage: hobrin-dump inbound.his")) << help.out;
  const auto version = Dump({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  // Only the text before the version number is compared, so a new release does not break the test.
  EXPECT_TRUE(version.out.starts_with("hobrin-dump (quorvane-hobrin ")) << version.out;
}

}  // namespace
