// The web page as others read it: valid HTML5 for two validators from
// Debian's packages (tidy and html5lib's strict parser), and the DOM that a
// real browser (headless Chromium) builds from it: each area's rows, the
// index's links, the hostile description shown as text, the new-file marks,
// nothing that runs code or fetches anything.
#include <unistd.h>

#include <algorithm>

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
    Install(installation);
    page = dir / "list.html";
    const auto r = Run({"AUTO", "--html", page.string()});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  }
};

TEST_F(PageChecks, TidyFindsNothingToSay) {
  const std::string tidy = Tool("tidy");
  if (tidy.empty()) BBS_SKIP_UNPROVIDED("tidy is not installed (scripts/install-deps web)");
  WritePage();
  const auto r = testsupport::RunProgram({{tidy, "-q", "-e", "-utf8", page.string()}, {}, {}, "", {}});
  EXPECT_EQ(r.exit_code, 0) << r.err;  // 1 for warnings, 2 for errors
  EXPECT_EQ(r.err, "");
}

// html5lib's tree: the title as the header's first line with text names it,
// its markup shown as text, and the header text line by line, its empty
// first line too.
TEST_F(PageChecks, Html5libParsesItStrictly) {
  const auto probe = testsupport::RunProgram({{exports_test::Python(), "-c", "import html5lib"}, {}, {}, "", {}});
  if (probe.exit_code != 0) BBS_SKIP_UNPROVIDED("python3-html5lib is not installed (scripts/install-deps web)");
  WritePage();
  const auto r = ReadExport("html5lib", page);
  EXPECT_EQ(r.out, "valid\n"
                   "title|Welcome to ^[[1mThe Board^[[0m </pre><b>&amp;</b> \u2014 file list\n"
                   "banner|\n"
                   "banner|Welcome to ^[[1mThe Board^[[0m </pre><b>&amp;</b>\n"
                   "banner|^\\\n")
      << r.err;
}

TEST_F(PageChecks, ChromiumBuildsTheRowsLinksAndMarksAsText) {
  const std::string chromium = Tool("chromium");
  if (chromium.empty()) BBS_SKIP_UNPROVIDED("chromium is not installed (scripts/install-deps web)");
  WritePage();
  std::vector<std::string> args = {chromium,
                                   "--headless",
                                   "--disable-gpu",
                                   "--no-first-run",
                                   "--user-data-dir=" + (dir / "profile").string(),
                                   "--dump-dom",
                                   "file://" + page.string()};
  if (::geteuid() == 0) args.insert(args.begin() + 1, "--no-sandbox");  // root has no sandbox to enter
  const auto browser = testsupport::RunProgram({args, {"HOME=" + dir.path().string()}, {}, "", {}});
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
  const std::vector<std::string> expected = {
      "banner|",
      "banner|Welcome to ^[[1mThe Board^[[0m </pre><b>&amp;</b>",
      "banner|^\\",
      "mark area-1",
      "row area-1 HOSTILE.ZIP new|1,024|" + iso + "|42|<script>alert(1)</script> &amp; \"quoted\"",
      "row area-1 ESC^[[2J.ZP|128|13-45-93|0|bell^G and cr^M here ^\\n^\\\"^\\",
      "row area-1 CAF\u00e9.ZIP|256|1992-02-29|0|Caf\u00e9 \u2591\u2592\u2593 box \u2500",
      "row area-1 OLD.ZIP|384|02-29-93|7|Plain",
      "row area-3 DOOM.ZIP|12,800|1993-12-10|255|Doom",
      "index-link #area-1 Tools & <Utilities>",
      "row index Tools & <Utilities>|10|4|1",
      "index-link #area-2 Empty",
      "row index Empty|0|0|0",
      "index-link #area-3 Games",
      "row index Games|20|1|12",
  };
  // The rows of the areas and the index, in the order the page has them;
  // nothing else (no script, no event handler, nothing fetched).
  EXPECT_EQ(lines, expected) << dom.out;
  EXPECT_FALSE(has("code-element script"));
  // Every link of the index leads to an element of the page.
  for (const char* id : {"id=\"area-1\"", "id=\"area-2\"", "id=\"area-3\""})
    EXPECT_NE(browser.out.find(id), std::string::npos) << id;
}

}  // namespace
