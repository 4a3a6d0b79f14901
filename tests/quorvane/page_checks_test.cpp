// The web page as others read it: valid HTML5 for two validators from
// Debian's packages (tidy and html5lib's strict parser); the DOM that a
// real browser (headless Chromium) builds from it: the index, the top ten
// and each area's rows in the order they are read, the hostile description
// shown as text, the new-file marks, nothing that runs code or fetches
// anything; the same order in a text browser's dump; and in Chromium at
// 1280 and 390 px, light and dark, axe-core's report and the layout a
// reader meets (nothing to scroll sideways on a phone but the header).
#include <unistd.h>

#include <algorithm>

#include "tests/support/headless_chromium.h"

#include "tests/quorvane/exports_test_support.h"
#include "tests/quorvane/run_fixture.h"

namespace {

using exports_test::Lines;
using exports_test::ReadExport;
using exports_test::Tool;

class PageChecks : public QuorvaneRun {
 protected:
  std::filesystem::path page;

  void WritePage() {
    quorvane_fixtures::Installation installation = quorvane_fixtures::BoardUnderCBbs();
    // It begins with an empty line, which a parser would drop right after <pre>.
    installation.header_text = "\r\nWelcome to \x1b[1mThe Board\x1b[0m </pre><b>&amp;</b>\r\n\x1c\r\n";
    exports_test::AddHostileAreas(installation);
    // An area name longer than TOP10.MSG's 26 characters, which the page
    // shows whole.
    installation.areas.back().name = "Games & <b>bonus</b> of the month";
    Install(installation);
    page = dir / "list.html";
    const auto r = Run({"AUTO", "--html", page.string()});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  }

  // The shipped sample installation's page.
  void WriteSamplePage() {
    Install(quorvane_fixtures::ParseInstallation(
        fixtures::ReadFile(std::filesystem::path(BBS_SAMPLE_DIR) / "quorvane/sample-bbs.txt")));
    page = dir / "list.html";
    const auto r = Run({"AUTO", "--html", page.string()});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  }
};

// The checks the web's own tools make, on the sample's page and on the
// hostile installation's.
class PageOf : public PageChecks, public ::testing::WithParamInterface<std::string> {
 protected:
  void Write() {
    if (GetParam() == "sample") {
      WriteSamplePage();
    } else {
      WritePage();
    }
  }
};

INSTANTIATE_TEST_SUITE_P(Installations, PageOf, ::testing::Values("sample", "hostile"));

// The strict validator, its CSS checks too, with warnings counted as errors.
TEST_P(PageOf, TheStrictValidatorFindsNothing) {
  const std::string java = Tool("java");
  const std::string vnu = BBS_VNU_JAR;
  if (java.empty() || vnu.empty()) BBS_SKIP_UNPROVIDED("java or vnu-jar is not installed (scripts/install-deps web)");
  ASSERT_NO_FATAL_FAILURE(Write());
  const auto r = testsupport::RunProgram(
      {{java, "-jar", vnu, "--Werror", "--also-check-css", "--format", "text", page.string()}, {}, {}, "", {}});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("error"), std::string::npos) << r.out;
}

TEST_P(PageOf, HtmlValidatesRecommendedRulesFindNothing) {
  const std::string node = Tool("node");
  const std::string validate = BBS_HTML_VALIDATE_JS;
  if (node.empty() || validate.empty())
    BBS_SKIP_UNPROVIDED("node or html-validate is not installed (scripts/install-deps web)");
  ASSERT_NO_FATAL_FAILURE(Write());
  fixtures::WriteFile(dir / "rules.json", "{\"extends\": [\"html-validate:recommended\"]}\n");
  const auto r = testsupport::RunProgram(
      {{node, validate, "--config", (dir / "rules.json").string(), page.string()}, {}, {}, "", {}});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(PageChecks, TidyFindsNothingToSay) {
  const std::string tidy = Tool("tidy");
  if (tidy.empty()) BBS_SKIP_UNPROVIDED("tidy is not installed (scripts/install-deps web)");
  WritePage();
  const auto r = testsupport::RunProgram({{tidy, "-q", "-e", "-utf8", page.string()}, {}, {}, "", {}});
  EXPECT_EQ(r.exit_code, 0) << r.err;  // 1 for warnings, 2 for errors
  EXPECT_EQ(r.err, "");
}

// html5lib's tree: the title as the words of the header's first line with
// text (its colour codes and the rule characters around it taken out), its
// markup shown as text, and the header text line by line, its empty first
// line too.
TEST_F(PageChecks, Html5libParsesItStrictly) {
  const auto probe = testsupport::RunProgram({{exports_test::Python(), "-c", "import html5lib"}, {}, {}, "", {}});
  if (probe.exit_code != 0) BBS_SKIP_UNPROVIDED("python3-html5lib is not installed (scripts/install-deps web)");
  WritePage();
  const auto r = ReadExport("html5lib", page);
  EXPECT_EQ(r.out, "valid\n"
                   "title|Welcome to The Board </pre><b>&amp;</b \u2014 file list\n"
                   "banner|\n"
                   "banner|Welcome to ^[[1mThe Board^[[0m </pre><b>&amp;</b>\n"
                   "banner|^\\\n")
      << r.err;
}

TEST_F(PageChecks, ChromiumBuildsTheRowsLinksAndMarksAsTextInReadingOrder) {
  const std::string chromium = Tool("chromium");
  if (chromium.empty()) BBS_SKIP_UNPROVIDED("chromium is not installed (scripts/install-deps web)");
  WritePage();
  const auto browser = testsupport::DumpDom(chromium, page, dir.path());
  ASSERT_EQ(browser.exit_code, 0) << browser.err;
  fixtures::WriteFile(dir / "dom.html", browser.out);
  const auto dom = ReadExport("dom", dir / "dom.html");
  ASSERT_EQ(dom.exit_code, 0) << dom.err;
  const std::vector<std::string> lines = Lines(dom.out);
  const auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  const std::string yesterday = quorvane_fixtures::DateDaysAgo(1);
  const std::string iso = "20" + yesterday.substr(6, 2) + "-" + yesterday.substr(0, 2) + "-" + yesterday.substr(3, 2);
  const std::string games = "Games & <b>bonus</b> of the month";
  const std::vector<std::string> expected = {
      "banner|", "banner|Welcome to ^[[1mThe Board^[[0m </pre><b>&amp;</b>", "banner|^\\",
      "index-link #area-1 Tools & <Utilities>", "row index Tools & <Utilities>|10|4|1", "index-link #area-2 Empty",
      "row index Empty|0|0|0", "index-link #area-3 " + games, "row index " + games + "|20|1|12",
      // The counts the records hold, 300 too (which FList.txt shows as 0),
      // under the areas' whole names.
      "top10-link #area-1 Tools & <Utilities>", "row top10 1|CAF\u00e9.ZIP|300|Tools & <Utilities>",
      "top10-link #area-3 " + games, "row top10 2|DOOM.ZIP|255|" + games, "top10-link #area-1 Tools & <Utilities>",
      "row top10 3|HOSTILE.ZIP|42|Tools & <Utilities>", "top10-link #area-1 Tools & <Utilities>",
      "row top10 4|OLD.ZIP|7|Tools & <Utilities>", "mark area-1",
      "row area-1 HOSTILE.ZIP new|1,024|" + iso + "|42|<script>alert(1)</script> &amp; \"quoted\"",
      "row area-1 ESC^[[2J.ZP|128|13-45-93|0|bell^G and cr^M here ^\\n^\\\"^\\",
      "row area-1 CAF\u00e9.ZIP|256|1992-02-29|300|Caf\u00e9 \u2591\u2592\u2593 box \u2500",
      "row area-1 OLD.ZIP|384|02-29-93|7|Plain", "row area-3 DOOM.ZIP|12,800|1993-12-10|255|Doom",
      "inline-script",  // the filter's, which adds its field
  };
  // The rows in the order the document has them, which is the order they
  // are read in; nothing else (no script from elsewhere, no event handler,
  // nothing fetched).
  EXPECT_EQ(lines, expected) << dom.out;
  EXPECT_FALSE(has("code-element script"));
  // Every link leads to an element of the page.
  for (const char* id : {"id=\"area-1\"", "id=\"area-2\"", "id=\"area-3\""})
    EXPECT_NE(browser.out.find(id), std::string::npos) << id;
}

// The filter inside Chromium: a part of a name or words of a description
// leave only the rows that hold them all, and the areas with rows left.
TEST_F(PageChecks, TheFilterLeavesTheRowsWithTheWordsTyped) {
  const std::string chromium = Tool("chromium");
  const std::string node = Tool("node");
  const std::string axe = BBS_AXE_CORE_JS;
  if (chromium.empty() || node.empty() || axe.empty())
    BBS_SKIP_UNPROVIDED("chromium, node or axe-core is not installed (scripts/install-deps web)");
  WritePage();
  std::vector<std::string> args = {node, (testsupport::SourceDir() / "tests/support/page_in_chromium.js").string(),
                                   chromium, axe, page.string()};
  for (const char* words : {"zip", "oo", "café", "<script> quoted", "nothing such", ""}) {
    args.emplace_back("--find");
    args.emplace_back(words);
  }
  const auto r =
      testsupport::RunProgram({args, {"HOME=" + dir.path().string(), "TMPDIR=" + dir.path().string()}, {}, "", {}});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  // The same on a phone, whose folded rows must hide as well.
  std::vector<std::string> desktop, phone;
  for (const std::string& line : Lines(r.out)) {
    if (line.starts_with("find dark desktop ")) desktop.push_back(line.substr(18));
    if (line.starts_with("find dark phone ")) phone.push_back(line.substr(16));
  }
  EXPECT_EQ(desktop, phone) << r.out;
  EXPECT_EQ(desktop, (std::vector<std::string>{
                         "[zip] rows 4 areas 2 says 4 files",
                         "[oo] rows 1 areas 1 says 1 file",
                         "[café] rows 1 areas 1 says 1 file",
                         "[<script> quoted] rows 1 areas 1 says 1 file",
                         "[nothing such] rows 0 areas 0 says 0 files",
                         "[] rows 5 areas 3 says ",
                     }))
      << r.out;
}

// A text browser reads the document in its order, as a screen reader does:
// on a board of many files the index and the top ten come first, right
// under the header, not after every file.
TEST_F(PageChecks, ATextBrowserReadsTheIndexAndTopTenBeforeTheFiles) {
  const std::string w3m = Tool("w3m");
  if (w3m.empty()) BBS_SKIP_UNPROVIDED("w3m is not installed (scripts/install-deps web)");
  quorvane_fixtures::Installation installation = quorvane_fixtures::BoardUnderCBbs();
  std::vector<quorvane_fixtures::FileEntry> files;
  files.reserve(300);
  for (int i = 0; i < 300; ++i)
    files.push_back({"F" + std::to_string(i) + ".ZIP", "File number " + std::to_string(i), 0, 1, "01-02-93"});
  installation.areas.push_back({"Many files", "MANY", "C:\\BBS\\", 10, files});
  installation.areas.push_back({"Last area", "LAST", "C:\\BBS\\", 10, {{"LAST.ZIP", "The last", 9, 1, "01-02-93"}}});
  Install(installation);
  page = dir / "list.html";
  const auto r = Run({"AUTO", "--html", page.string()});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  const auto dump =
      testsupport::RunProgram({{w3m, "-dump", "-cols", "100", "-T", "text/html", page.string()}, {}, {}, "", {}});
  ASSERT_EQ(dump.exit_code, 0) << dump.err;
  const std::vector<std::string> lines = Lines(dump.out);
  // The first line that starts with `start` (a heading, a row's first cell).
  const auto first = [&lines](const std::string& start) {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].starts_with(start)) return i;
    return lines.size();
  };
  const std::size_t index = first("Last area"), top = first("Top 10 downloads"), files_start = first("F0.ZIP");
  ASSERT_LT(files_start, lines.size()) << dump.out;
  EXPECT_LT(index, top) << dump.out;
  EXPECT_LT(top, files_start) << dump.out;
  EXPECT_LT(first("1    LAST.ZIP"), files_start) << "the top ten's first file";
  // Under the header's lines: within a screen or two of the top.
  EXPECT_LT(top, 60U) << dump.out;
}

// axe-core inside Chromium finds no WCAG 2.1 A or AA violation at 1280 and
// 390 px, light and dark; on the phone no table scrolls sideways, every
// field of a file stands in the window and the description keeps room to
// be read. The four pictures are kept beside the page (PNG, as wide as the
// window) for a reader of the test's output to look at.
TEST_P(PageOf, AxeCoreAndThePhoneFindNothingLightOrDark) {
  const std::string chromium = Tool("chromium");
  const std::string node = Tool("node");
  const std::string axe = BBS_AXE_CORE_JS;
  if (chromium.empty() || node.empty() || axe.empty())
    BBS_SKIP_UNPROVIDED("chromium, node or axe-core is not installed (scripts/install-deps web)");
  ASSERT_NO_FATAL_FAILURE(Write());
  const auto r =
      testsupport::RunProgram({{node, (testsupport::SourceDir() / "tests/support/page_in_chromium.js").string(),
                                chromium, axe, page.string(), "--layout", "--shot", (dir / "shot").string()},
                               {"HOME=" + dir.path().string(), "TMPDIR=" + dir.path().string()},
                               {},
                               "",
                               {}});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  std::vector<std::string> views, backgrounds;
  for (const std::string& line : lines) {
    const std::size_t at = line.find(" background ");
    if (line.starts_with("layout ") && at != std::string::npos) {
      views.push_back(line.substr(0, at));
      backgrounds.push_back(line.substr(at + 12));
    } else {
      views.push_back(line);
    }
  }
  EXPECT_EQ(views, (std::vector<std::string>{
                       "view light desktop violations 0 overflow 0",
                       "layout light desktop scrollers 0 outside 0 narrow 0",
                       "view dark desktop violations 0 overflow 0",
                       "layout dark desktop scrollers 0 outside 0 narrow 0",
                       "view light phone violations 0 overflow 0",
                       "layout light phone scrollers 0 outside 0 narrow 0",
                       "view dark phone violations 0 overflow 0",
                       "layout dark phone scrollers 0 outside 0 narrow 0",
                   }))
      << r.out;
  // Light and dark are two schemes, each the same on both screens.
  ASSERT_EQ(backgrounds.size(), 4U) << r.out;
  EXPECT_NE(backgrounds[0], backgrounds[1]);
  EXPECT_EQ(backgrounds[0], backgrounds[2]);
  EXPECT_EQ(backgrounds[1], backgrounds[3]);
  for (const auto& [name, width] :
       {std::pair{"light-desktop", 1280U}, {"dark-desktop", 1280U}, {"light-phone", 390U}, {"dark-phone", 390U}}) {
    const std::string png = fixtures::ReadFile(dir / ("shot-" + std::string(name) + ".png"));
    ASSERT_GT(png.size(), 24U) << name;
    EXPECT_EQ(png.substr(1, 3), "PNG") << name;
    const auto byte = [&png](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(png[i])); };
    EXPECT_EQ(byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19), width) << name;  // IHDR's width
  }
}

}  // namespace
