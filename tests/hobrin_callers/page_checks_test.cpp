// The page as the web's tools read it: tidy finds nothing to say, headless
// Chromium builds the rows with every hostile name as text, and axe-core,
// run inside Chromium in light and dark on a desktop window and a phone
// screen, finds no WCAG 2.1 A or AA violation and nothing to scroll sideways.
#include <unistd.h>

#include "call_record.h"
#include "callers_support.h"
#include "tests/support/headless_chromium.h"

namespace {

std::string Tool(const std::string& name) {
  for (const char* folder : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / name;
    if (std::filesystem::exists(candidate)) return candidate.string();
  }
  return {};
}

class CallersPageChecks : public CallersRun {
 protected:
  std::filesystem::path page;

  // A call whose logoff never ran, one with a hostile name, a mail session,
  // and a call on line whose state file lies in the node's folder.
  void WritePage() {
    Install({});
    hobrin::HistoryRecord call = BbsCallRecord("<script>x()</script> & \"Q\"", "Caf\x82 \x1b[2J");
    call.OnlineSeconds = 1060;
    call.BytesUp = 64000;
    call.BytesDown = 1048576;
    hobrin::HistoryRecord mail = call;
    mail.Zone = 2;
    mail.PhoneGroupA = 280;
    mail.PhoneGroupB = 1;
    mail.CallerName = "Mail hub";
    hobrin::HistoryRecord live = call;
    live.CallerName = "ANNA NOWAK (User #2)";
    live.CallerCity = "Krak\xA2w";
    live.OnlineSeconds = 64536;  // 65536 less the logon's clock, 1000
    live.BytesUp = 122880;
    live.BytesDown = 0;
    // A call whose logoff never ran: its time is 65536 less its stamp's
    // clock (1994-03-07 09:05:00 UTC, the zone of the run).
    hobrin::HistoryRecord crashed = live;
    crashed.CallerName = "OLD NODE (User #3)";
    crashed.OnlineSeconds = static_cast<std::uint16_t>(0U - static_cast<std::uint32_t>(763031100));
    std::string bytes = fixtures::ReadFile(History());
    for (const auto& r : {crashed, call, mail, live}) bytes += hobrin_fixtures::HistoryRecordBytes(r);
    fixtures::WriteFile(History(), bytes);
    fixtures::WriteFile(dir / "node" / "bbs2.inf", "1000\r\n122880\r\n0\r\n4\r\n");
    page = dir / "node" / "callers.html";
    const auto r = Callers({"--html=" + page.string(), "--node=" + (dir / "node").string()});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  }
};

TEST_F(CallersPageChecks, TidyFindsNothingToSay) {
  const std::string tidy = Tool("tidy");
  if (tidy.empty()) BBS_SKIP_UNPROVIDED("tidy is not installed (scripts/install-deps web)");
  WritePage();
  const auto r = testsupport::RunProgram({{tidy, "-q", "-e", "-utf8", page.string()}, {}, {}, "", {}});
  EXPECT_EQ(r.exit_code, 0) << r.err;  // 1 for warnings, 2 for errors
  EXPECT_EQ(r.err, "");
}

TEST_F(CallersPageChecks, ChromiumBuildsTheRowsAsText) {
  const std::string chromium = Tool("chromium");
  if (chromium.empty()) BBS_SKIP_UNPROVIDED("chromium is not installed (scripts/install-deps web)");
  WritePage();
  const auto browser = testsupport::DumpDom(chromium, page, dir.path());
  ASSERT_EQ(browser.exit_code, 0) << browser.err;
  fixtures::WriteFile(dir / "dom.html", browser.out);
  const auto dom = ReadBack("dom", dir / "dom.html");
  ASSERT_EQ(dom.exit_code, 0) << dom.err;
  EXPECT_EQ(dom.out, "row|Caller|From|When|Minutes|KB up|KB down\n"
                     "row|ANNA NOWAK (User #2)|Krak\u00f3w|1994-03-07 09:05|on line now\n"
                     "row|Mail hubmail|2:280/1|1994-03-07 09:05|18|63|1024\n"
                     "row|<script>x()</script> & \"Q\"|Caf\u00e9 ^[[2J|1994-03-07 09:05|18|63|1024\n"
                     "row|OLD NODE (User #3)|Krak\u00f3w|1994-03-07 09:05|not logged off\n");
}

TEST_F(CallersPageChecks, AxeCoreFindsNoViolationLightOrDarkOnADesktopOrAPhone) {
  const std::string chromium = Tool("chromium");
  const std::string node = Tool("node");
  const std::string axe = BBS_AXE_CORE_JS;
  if (chromium.empty() || node.empty() || axe.empty())
    BBS_SKIP_UNPROVIDED("chromium, node or axe-core is not installed (scripts/install-deps web)");
  WritePage();
  const auto r = testsupport::RunProgram(
      {{node, (testsupport::SourceDir() / "tests/support/page_in_chromium.js").string(), chromium, axe, page.string()},
       {"HOME=" + dir.path().string(), "TMPDIR=" + dir.path().string()},
       {},
       "",
       {}});
  EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "view light desktop violations 0 overflow 0\n"
                   "view dark desktop violations 0 overflow 0\n"
                   "view light phone violations 0 overflow 0\n"
                   "view dark phone violations 0 overflow 0\n");
}

}  // namespace
