// The exports of an unattended run: --html, --json and --utf8 write the same
// data as FList.txt and the top-10 lists, read back here by real parsers
// (Python's json module and cp437 codec); the words' errors refuse the run
// before anything is read or written; a run that stops keeps every file,
// exports included, as it was.
#include <unistd.h>

#include "tests/quorvane/exports_test_support.h"
#include "tests/quorvane/run_fixture.h"
#include "tests/support/fault_injection.h"

namespace {

using exports_test::Lines;
using exports_test::ReadExport;

class ExportsRun : public QuorvaneRun {
 protected:
  void SetUp() override {
    if (exports_test::Tool("python3").empty()) BBS_SKIP_UNPROVIDED("Debian's python3 is not installed");
  }
  void InstallHostileBoard(const std::string& games_name = "Games") {
    quorvane_fixtures::Installation installation = quorvane_fixtures::BoardUnderCBbs();
    installation.header_text =
        "\r\nWelcome to \x1b[1mThe Board\x1b[0m <b>&amp;</b>\r\n\xC9\xCD\xCD\xBB caf\x82\r\n\x1c\r\n";
    exports_test::AddHostileAreas(installation);
    installation.areas.back().name = games_name;
    Install(installation);
    std::filesystem::create_directories(dir / "www");
  }
  std::vector<std::string> AllWords() const {
    return {"AUTO",
            "--html",
            (dir / "www/list.html").string(),
            "--json=" + (dir / "www/list.json").string(),
            "--utf8",
            "www/list.txt",
            "--atom",
            "www/new.xml"};
  }
  void PlantYesterdaysExports() {
    std::filesystem::create_directories(dir / "www");
    fixtures::WriteFile(dir / "www/list.html", "yesterday's page\n");
    fixtures::WriteFile(dir / "www/list.json", "{\"yesterday\": true}\n");
    fixtures::WriteFile(dir / "www/list.txt", "yesterday's text\r\n");
  }
};

// The top ten is TOP10.MSG's table, but under the area's whole name, where
// TOP10.MSG has room for 26 characters.
TEST_F(ExportsRun, TheJsonDocumentHoldsEveryAreaFileTopEntryAndTotal) {
  const std::string games = "Games of the month, shareware and more";
  InstallHostileBoard(games);
  PlantYesterdaysExports();
  const auto r = Run(AllWords());
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  const auto json = ReadExport("json", dir / "www/list.json");
  ASSERT_EQ(json.exit_code, 0) << json.err;
  std::vector<std::string> lines = Lines(json.out);
  ASSERT_GE(lines.size(), 4u) << json.out;
  EXPECT_EQ(lines[0], "keys generator created new_file_days header areas top10 totals");
  EXPECT_EQ(lines[1], "generator Quorvane 2.0");
  EXPECT_TRUE(lines[2].starts_with("created 20")) << lines[2];
  // Every text in UTF-8, control bytes in caret form.
  const std::vector<std::string> rest(lines.begin() + 3, lines.end());
  const std::vector<std::string> expected = {
      "new_file_days 7",
      "header ",
      "header Welcome to ^[[1mThe Board^[[0m <b>&amp;</b>",
      "header \u2554\u2550\u2550\u2557 caf\u00e9",
      "header ^\\",
      "area|1|Tools & <Utilities>|10|4|1792|1",
      "file|HOSTILE.ZIP|1024|1024|" + quorvane_fixtures::DateDaysAgo(1) + "|20" +
          quorvane_fixtures::DateDaysAgo(1).substr(6, 2) + "-" + quorvane_fixtures::DateDaysAgo(1).substr(0, 2) + "-" +
          quorvane_fixtures::DateDaysAgo(1).substr(3, 2) + "|42|42|new|<script>alert(1)</script> &amp; \"quoted\"",
      "file|ESC^[[2J.ZP|128|128|13-45-93|None|0|0|old|bell^G and cr^M here ^\\n^\\\"^\\",
      "file|CAF\u00e9.ZIP|256|256|02-29-92|1992-02-29|0|300|old|Caf\u00e9 \u2591\u2592\u2593 box \u2500",
      "file|OLD.ZIP|384|384|02-29-93|None|7|7|old|Plain",
      "area|2|Empty|0|0|0|0",
      "area|3|" + games + "|20|1|12800|12",
      "file|DOOM.ZIP|12800|12800|12-10-93|1993-12-10|255|255|old|Doom",
      "top|1|DOOM.ZIP|" + games + "|255",
      "top|2|HOSTILE.ZIP|Tools & <Utilities>|42",
      "top|3|OLD.ZIP|Tools & <Utilities>|7",
      "totals|3|5|14592|14|304|1",
  };
  EXPECT_EQ(rest, expected) << json.out;
  EXPECT_NE(Read("C:\\BBS\\TOP10.MSG").find(games.substr(0, 26) + std::string(14, ' ') + "\xB3"), std::string::npos)
      << "TOP10.MSG cuts the name to its column";
}

TEST_F(ExportsRun, TheUtf8TextIsFListTxtThroughTheCp437TableWithControlBytesShownSafely) {
  InstallHostileBoard();
  ASSERT_EQ(Run(AllWords()).exit_code, 0);
  // FList.txt goes along as an extra argument, so the script can decode it and compare the two
  // texts itself.
  const auto check = ReadExport("utf8", dir / "www/list.txt", {(dir / "FList.txt").string()});
  EXPECT_EQ(check.out, "same text\n") << check.err;
  const std::string text = fixtures::ReadFile(dir / "www/list.txt");
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.find('\x07'), std::string::npos);
}

// The lists are the same bytes whether exports were asked for or not.
TEST_F(ExportsRun, TheListsAreTheSameWithAndWithoutExports) {
  InstallHostileBoard();
  ASSERT_EQ(Run().exit_code, 0);
  // The lists are kept in memory because the next run writes over the same files.
  const std::string list = Read("FList.txt"), msg = Read("C:\\BBS\\TOP10.MSG"), clr = Read("C:\\BBS\\TOP10.CLR");
  const auto r = Run(AllWords());
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Asking for exports adds nothing to standard output: the banner stays the only line.
  EXPECT_EQ(r.out, "Quorvane 2.0\n");
  EXPECT_EQ(Read("FList.txt"), list);
  EXPECT_EQ(Read("C:\\BBS\\TOP10.MSG"), msg);
  EXPECT_EQ(Read("C:\\BBS\\TOP10.CLR"), clr);
}

// One rule for a stored date, whoever reads it: the check names as no date
// exactly the dates to which the JSON gives no iso_date and the page no
// <time>, and a date is read as the new-file mark reads it (by position, the
// separators not read, a pair with a leading space a number).
TEST_F(ExportsRun, TheCheckTheJsonAndThePageFollowOneDateRule) {
  const std::string yesterday = quorvane_fixtures::DateDaysAgo(1);
  std::string yesterday_odd = yesterday;  // separators the rule does not read
  yesterday_odd[2] = 'V';
  yesterday_odd[5] = 'G';
  const std::string yesterday_iso =
      "20" + yesterday.substr(6, 2) + "-" + yesterday.substr(0, 2) + "-" + yesterday.substr(3, 2);
  struct DateCase {
    std::string stored;
    std::string iso;  // "" for no date
    bool is_new = false;
  };
  const std::vector<DateCase> dates = {
      {"12/14/00", "2000-12-14"},
      {"08V25G93", "1993-08-25"},
      {" 7-04-93", "1993-07-04"},
      {"02-29-92", "1992-02-29"},
      {yesterday_odd, yesterday_iso, true},
      {"02-29-93", ""},
      {"13-45-93", ""},
      {"04-31-93", ""},
      {"7 -04-93", ""},
      {"        ", ""},
      {"00-10-93", ""},
  };
  std::vector<quorvane_fixtures::FileEntry> files;
  for (std::size_t i = 0; i < dates.size(); ++i)
    files.push_back({"D" + std::to_string(i) + ".ZIP", "d", 1, 1, dates[i].stored});
  Install(Board(files));

  const auto check = Run({"--check"});
  ASSERT_EQ(check.exit_code, 0) << check.out;
  const auto run = Run({"AUTO", "--json", "list.json", "--html", "list.html"});
  ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
  const auto json = ReadExport("json", dir / "list.json");
  ASSERT_EQ(json.exit_code, 0) << json.err;
  const auto page = ReadExport("dom", dir / "list.html");
  ASSERT_EQ(page.exit_code, 0) << page.err;
  const auto has_line = [](const std::string& text, const auto& fits) {
    for (const std::string& line : Lines(text))
      if (fits(line)) return true;
    return false;
  };
  for (std::size_t i = 0; i < dates.size(); ++i) {
    const DateCase& d = dates[i];
    const std::string name = "D" + std::to_string(i) + ".ZIP";
    const bool is_date = !d.iso.empty();
    SCOPED_TRACE("\"" + d.stored + "\"");
    EXPECT_EQ(has_line(check.out,
                       [&](const std::string& line) {
                         return line.starts_with("warning: ") && line.find("(\"" + name + "\")") != std::string::npos &&
                                line.find("date \"" + d.stored + "\" is not a date") != std::string::npos;
                       }),
              !is_date)
        << check.out;
    const std::string mark = d.is_new ? "new" : "old";
    const std::string json_line =
        "file|" + name + "|128|128|" + d.stored + "|" + (is_date ? d.iso : "None") + "|1|1|" + mark + "|d";
    EXPECT_TRUE(has_line(json.out, [&](const std::string& line) { return line == json_line; })) << json.out;
    // The page shows a stored date as it stands (the reader takes a cell's
    // text with its spaces squeezed).
    const std::string shown = is_date ? d.iso : d.stored == "        " ? "" : d.stored;
    const std::string row = "row area-1 " + name + (d.is_new ? " new" : "") + "|128|" + shown + "|1|d";
    EXPECT_TRUE(has_line(page.out, [&](const std::string& line) { return line == row; })) << page.out;
  }
}

// One way to stop a run: prepare changes the installed board beforehand and may be null, while
// faults make chosen system calls of the run fail.
struct StopCase {
  const char* what;
  void (*prepare)(const std::filesystem::path& dir);
  std::vector<testsupport::HostFault> faults;
  int code;
  // GoogleTest finds this function by argument lookup and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }
};

class StoppedExportsRun : public ExportsRun, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedExportsRun, KeepsYesterdaysListsAndExports) {
  const StopCase& c = GetParam();
  InstallHostileBoard();
  PlantYesterdaysLists();
  PlantYesterdaysExports();
  if (c.prepare) c.prepare(dir.path());
  // Taken after prepare, whose own change, such as a removed listing, must not count as a
  // difference. Comparing the whole tree also shows up staged files that a stopped run left
  // behind.
  const auto yesterday = Snapshot();
  const auto r = Run(AllWords(), testsupport::FaultEnvironment(c.faults));
  EXPECT_EQ(r.exit_code, c.code) << r.out << r.err;
  EXPECT_EQ(Snapshot(), yesterday);
}

// A full disk ends with 101 whichever output it hits, a missing listing with 2 and a refused
// rename with 5. The rows fail each kind of output in turn, so no single file can be the only one
// that is cleaned up.
INSTANTIATE_TEST_SUITE_P(
    Stops, StoppedExportsRun,
    ::testing::Values(
        StopCase{"missing_listing", [](const auto& d) { std::filesystem::remove(d / "C/BBS/GAMES.DIR"); }, {}, 2},
        StopCase{"page_disk_full", nullptr, {{"write", "list.html", 2000, "ENOSPC"}}, 101},
        StopCase{"feed_disk_full", nullptr, {{"write", "list.json", 100, "ENOSPC"}}, 101},
        StopCase{"text_disk_full", nullptr, {{"write", "www/list.txt", 0, "ENOSPC"}}, 101},
        StopCase{"list_disk_full", nullptr, {{"write", "FList.txt", 0, "ENOSPC"}}, 101},
        // Renamed after FList.txt and the text: both are put back.
        StopCase{"page_rename", nullptr, {{"rename", "list.html", 0, "EACCES", 1}}, 5}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

// The words' errors: one line on standard error, exit code 64, nothing read
// or written (no banner, no file touched).
struct WordsCase {
  const char* what;
  std::vector<std::string> words;
  const char* says;  // part of the one line
  friend void PrintTo(const WordsCase& c, std::ostream* os) { *os << c.what; }
};

// Uses the plain run fixture, without the python3 check, because no export is ever written here.
class RefusedWords : public QuorvaneRun, public ::testing::WithParamInterface<WordsCase> {};

TEST_P(RefusedWords, OneUsageLineAndNothingTouched) {
  const WordsCase& c = GetParam();
  Install(Board({{"A.ZIP", "a", 3, 1, "01-01-93"}}));
  PlantYesterdaysLists();
  // The target is relative to the link's own folder, so linked.txt leads to the planted FList.txt.
  // The link has to exist before the snapshot, or it would show up as a change.
  std::filesystem::create_symlink("FList.txt", dir / "linked.txt");
  const auto before = Snapshot();
  const auto r = Run(c.words);
  EXPECT_EQ(r.exit_code, 64);
  EXPECT_EQ(r.out, "");
  // This has to stop the test when it fails: with empty output, the one-line check below would
  // pass, since npos equals size() - 1 for a size of 0.
  ASSERT_TRUE(r.err.starts_with("quorvane: ")) << r.err;
  EXPECT_TRUE(r.err.ends_with(" (see quorvane --help)\n")) << r.err;
  // The first line break must also be the last character, which leaves room for one line only.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  EXPECT_EQ(Snapshot(), before);
}

// Beyond missing, empty and repeated files, an export may not land on a list the run writes. The
// host path C/BBS/TOP10.MSG is recognised as the list at C:\BBS\TOP10.MSG, also through a link, a
// detour or other capitals. The last row has no AUTO, so the words are checked before the menu
// opens as well.
INSTANTIATE_TEST_SUITE_P(
    Words, RefusedWords,
    ::testing::Values(
        WordsCase{"html_at_the_end", {"AUTO", "--html"}, "--html needs a file"},
        WordsCase{"json_before_auto", {"--json", "AUTO"}, "--json needs a file"},
        WordsCase{"utf8_before_another_word", {"AUTO", "--utf8", "--html", "p.html"}, "--utf8 needs a file"},
        WordsCase{"empty_after_equals", {"AUTO", "--utf8="}, "--utf8= names no file"},
        WordsCase{"empty_word", {"AUTO", "--html", ""}, "--html needs a file"},
        WordsCase{"word_twice", {"AUTO", "--html", "a.html", "--html=b.html"}, "--html is given twice"},
        WordsCase{"one_file_twice", {"AUTO", "--html", "x.out", "--json", "./x.out"}, "name one file"},
        WordsCase{"one_file_in_two_cases", {"AUTO", "--html", "X.OUT", "--utf8", "x.out"}, "name one file"},
        WordsCase{"the_file_list", {"AUTO", "--utf8", "FList.txt"}, "names the list FList.txt"},
        WordsCase{"the_file_list_in_capitals", {"AUTO", "--utf8=FLIST.TXT"}, "names the list FList.txt"},
        WordsCase{"a_link_to_the_file_list", {"AUTO", "--html", "linked.txt"}, "names the list FList.txt"},
        WordsCase{"top10_msg", {"AUTO", "--json", "C/BBS/TOP10.MSG"}, "(TOP10.MSG)"},
        WordsCase{"top10_clr_by_a_detour", {"AUTO", "--html", "C/BBS/../BBS/top10.clr"}, "(TOP10.CLR)"},
        WordsCase{"the_menu_too", {"--json", "C/BBS/TOP10.CLR"}, "(TOP10.CLR)"}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

// Words that mean nothing stay ignored, wherever they stand.
TEST_F(QuorvaneRun, UnknownWordsBesideTheExportWordsAreIgnored) {
  Install(Board({{"A.ZIP", "a", 3, 1, "01-01-93"}}));
  // Export words are matched in small letters only. --JSON is therefore unknown, and the feed.json
  // after it is one more ignored word, not a file to write.
  const auto r = Run({"--frobnicate", "--html=page.html", "AUTO", "-x", "--JSON", "feed.json"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(dir / "page.html"));
  EXPECT_FALSE(std::filesystem::exists(dir / "feed.json"));
}

// An export to a folder that does not exist is a run-time error like a list's.
TEST_F(QuorvaneRun, AnExportIntoAMissingFolderIsReportedAndKeepsTheLists) {
  Install(Board({{"A.ZIP", "a", 3, 1, "01-01-93"}}));
  PlantYesterdaysLists();
  const auto yesterday = Snapshot();
  const auto r = Run({"AUTO", "--json", "nowhere/feed.json"});
  EXPECT_EQ(r.exit_code, 3) << r.out << r.err;
  // Standard output carries the runtime error in the same form as for a list, while the file's
  // name is looked for on standard error.
  EXPECT_NE(r.out.find("Runtime error 003 at 0002:"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("nowhere/feed.json"), std::string::npos) << r.err;
  EXPECT_EQ(Snapshot(), yesterday);
}

// Each .DIR is read in one pass: opened and closed once. A close that fails
// the second time it is called on a listing passes unnoticed by a run that
// reads each listing once, and ended a run that read it twice.
TEST_F(QuorvaneRun, EachListingIsOpenedAndClosedOnce) {
  Install(Board({{"A.ZIP", "a", 3, 1, "01-01-93"}, {"B.ZIP", "b", 4, 2, "01-01-93"}}));
  // Both exports are asked for so that they too must take their data from the single pass over the
  // listing.
  const auto r = Run({"AUTO", "--html", "page.html", "--json", "feed.json"},
                     testsupport::FaultEnvironment({{"close", "FILES.DIR", 1, "EIO"}}));
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  // The two files hold 1 and 2 blocks of 128 bytes, 384 bytes in all, which rounds down to 0 KB.
  // The spaces belong to the fixed columns: the count is set right in five places and the KB left
  // in four.
  EXPECT_NE(Read("FList.txt").find("    2 files in 0    KB"), std::string::npos);
}

}  // namespace

namespace {

// The feed through Debian's feedparser: no complaint, Atom 1.0, one entry a
// new file, the newest first, every text as text; each entry links to its
// row of the page, and keeps its id when the next run adds a newer file.
class FeedRun : public ExportsRun {
 protected:
  quorvane_fixtures::Installation board;

  void SetUpBoard(int newest_days_ago) {
    board = quorvane_fixtures::BoardUnderCBbs();
    board.header_text = "\xC9\xCD\xCD\xBB\r\n\xBA The Board \xBA\r\n";
    exports_test::AddHostileAreas(board);
    board.areas.back().files.push_back(
        {"NEWEST.ZIP", "Just in", 0, 4, quorvane_fixtures::DateDaysAgo(newest_days_ago)});
    board.areas.back().files.push_back({"WEEK.ZIP", "Older", 0, 4, quorvane_fixtures::DateDaysAgo(3)});
    Install(board);
    std::filesystem::create_directories(dir / "www");
  }

  std::vector<std::string> Entries() {
    const auto feed = ReadExport("atom", dir / "www/new.xml");
    EXPECT_EQ(feed.exit_code, 0) << feed.err;
    std::vector<std::string> entries;
    for (const std::string& line : Lines(feed.out))
      if (line.starts_with("entry ")) entries.push_back(line);
    return entries;
  }
};

TEST_F(FeedRun, FeedparserReadsTheNewFilesNewestFirstLinkedToThePage) {
  SetUpBoard(0);
  const auto r = Run({"AUTO", "--html", "www/list.html", "--atom", "www/new.xml", "--page-url",
                      "https://bbs.example/files/list.html?a=1&b=2"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const auto feed = ReadExport("atom", dir / "www/new.xml");
  ASSERT_EQ(feed.exit_code, 0) << feed.err;
  const std::vector<std::string> lines = Lines(feed.out);
  ASSERT_GE(lines.size(), 5U) << feed.out;
  EXPECT_EQ(lines[0], "bozo False ") << feed.out;
  EXPECT_EQ(lines[1], "version atom10");
  EXPECT_EQ(lines[2], "title The Board \u2014 new files");
  EXPECT_TRUE(lines[3].starts_with("id urn:uuid:")) << lines[3];
  EXPECT_EQ(lines[4], "link https://bbs.example/files/list.html?a=1&b=2");
  const std::string page = fixtures::ReadFile(dir / "www/list.html");
  std::vector<std::string> seen;
  for (std::size_t i = 5; i < lines.size(); ++i) {
    // "entry ID | TITLE | UPDATED | LINK | AREA | TYPE | CONTENT"
    std::vector<std::string> fields;
    for (std::size_t from = 6, bar; from <= lines[i].size(); from = bar + 3) {
      bar = lines[i].find(" | ", from);
      if (bar == std::string::npos) bar = lines[i].size();
      fields.push_back(lines[i].substr(from, bar - from));
    }
    ASSERT_EQ(fields.size(), 7U) << lines[i];
    seen.push_back(fields[1] + "|" + fields[2].substr(0, 10) + "|" + fields[4] + "|" + fields[5] + "|" + fields[6]);
    // The link leads to the row of that file in the page.
    const std::string prefix = "https://bbs.example/files/list.html?a=1&b=2#";
    ASSERT_TRUE(fields[3].starts_with(prefix)) << fields[3];
    EXPECT_NE(page.find("id=\"" + fields[3].substr(prefix.size()) + "\""), std::string::npos) << fields[3];
  }
  const auto iso = [](int days) {
    const std::string d = quorvane_fixtures::DateDaysAgo(days);
    return "20" + d.substr(6, 2) + "-" + d.substr(0, 2) + "-" + d.substr(3, 2);
  };
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "NEWEST.ZIP in Games|" + iso(0) +
                          "|Games|text/plain|Area: Games/Size: 512 bytes/Date: " + iso(0) + "//Just in",
                      "HOSTILE.ZIP in Tools & <Utilities>|" + iso(1) +
                          "|Tools & <Utilities>|text/plain|Area: Tools & <Utilities>/Size: 1,024 bytes/Date: " +
                          iso(1) + "//<script>alert(1)</script> &amp; \"quoted\"",
                      "WEEK.ZIP in Games|" + iso(3) + "|Games|text/plain|Area: Games/Size: 512 bytes/Date: " + iso(3) +
                          "//Older",
                  }))
      << feed.out;
}

TEST_F(FeedRun, AnEntryKeepsItsIdFromRunToRun) {
  SetUpBoard(2);
  ASSERT_EQ(Run({"AUTO", "--atom", "www/new.xml"}).exit_code, 0);
  const std::vector<std::string> before = Entries();
  ASSERT_EQ(before.size(), 3U);
  // A newer upload; the rest stay as they were.
  board.areas.front().files.push_back({"TODAY.ZIP", "Today's", 0, 1, quorvane_fixtures::DateDaysAgo(0)});
  Install(board);
  ASSERT_EQ(Run({"AUTO", "--atom", "www/new.xml"}).exit_code, 0);
  const std::vector<std::string> after = Entries();
  ASSERT_EQ(after.size(), 4U);
  EXPECT_NE(after[0].find("TODAY.ZIP"), std::string::npos) << after[0];
  EXPECT_EQ(std::vector<std::string>(after.begin() + 1, after.end()), before);
  EXPECT_NE(after[0].substr(0, 50), before[0].substr(0, 50));  // its own id
}

}  // namespace
