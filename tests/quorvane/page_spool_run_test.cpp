// The page's areas wait in a spool beside the page until the index and the
// top ten are written, then are copied into the page. Where the file system
// makes no unnamed files, the spool is a named file removed at once and
// the page comes out the same; where the spool or the copy fails, the run
// stops with the report and one line, and yesterday's page and lists stay
// as they were, nothing left beside them.
#include "tests/quorvane/run_fixture.h"
#include "tests/support/fault_injection.h"

namespace {

using testsupport::HostFault;

class PageSpoolRun : public QuorvaneRun {
 protected:
  void SetUp() override {
    // Two areas that take the spool more than one block of writes, and an
    // empty one between them.
    quorvane_fixtures::Installation installation = quorvane_fixtures::BoardUnderCBbs();
    std::vector<quorvane_fixtures::FileEntry> tools, games;
    for (int i = 0; i < 2000; ++i) {
      tools.push_back({"T" + std::to_string(i) + ".ZIP", "Tool <" + std::to_string(i) + "> & friends",
                       static_cast<std::int16_t>(i % 300), static_cast<std::uint16_t>(i), "07-16-93"});
      games.push_back({"G" + std::to_string(i) + ".ZIP", "Game \"" + std::to_string(i) + "\"",
                       static_cast<std::int16_t>(i % 7), 3, "13-45-93"});
    }
    installation.areas.push_back({"Tools", "TOOLS", "C:\\BBS\\", 10, std::move(tools)});
    installation.areas.push_back({"Empty", "EMPTY", "C:\\BBS\\", 0, {}});
    installation.areas.push_back({"Games", "GAMES", "C:\\BBS\\", 20, std::move(games)});
    Install(installation);
    std::filesystem::create_directories(dir / "www");
  }
  std::string PagePath() const { return (dir / "www/list.html").string(); }
  testsupport::ProgramResult RunPage(const std::vector<HostFault>& faults) {
    return Run({"AUTO", "--html", PagePath()},
               faults.empty() ? std::vector<std::string>{} : testsupport::FaultEnvironment(faults));
  }
  std::string Page() const { return fixtures::ReadFile(dir / "www/list.html"); }
  // The page less the moment of its run, which differs from run to run.
  static std::string WithoutMoment(std::string page) {
    const std::size_t from = page.find("<p class=\"run\">");
    const std::size_t to = page.find("</p>", from);
    if (from == std::string::npos || to == std::string::npos) return page;
    return page.erase(from, to - from);
  }
};

// Where a write fault's `after` counts from in the page: its first byte, the
// first of the areas (after the head, the index and the top ten) or the
// first after them.
enum class From { kStart, kAreas, kTail };

// The faults with their counts of the page's bytes made absolute, as the
// fault-free run's `page` places them.
std::vector<HostFault> Placed(std::vector<HostFault> faults, From from, const std::string& page) {
  const std::size_t areas = page.find("<main id=\"files\">\n") + std::string_view("<main id=\"files\">\n").size();
  const std::size_t tail = page.rfind("</main>\n");
  EXPECT_LT(areas, tail) << "a page with its areas";
  const std::size_t base = from == From::kAreas ? areas : from == From::kTail ? tail : 0;
  for (HostFault& f : faults)
    if (f.call == "write" && f.path == "list.html") f.after += static_cast<long long>(base);
  return faults;
}

struct NamedSpoolCase {
  const char* what;
  std::vector<HostFault> faults;
  friend void PrintTo(const NamedSpoolCase& c, std::ostream* os) { *os << c.what; }
};

class PageWithANamedSpool : public PageSpoolRun, public ::testing::WithParamInterface<NamedSpoolCase> {};

TEST_P(PageWithANamedSpool, IsTheSamePage) {
  ASSERT_EQ(RunPage({}).exit_code, 0);
  const std::string expected = Page();
  ASSERT_GT(expected.size(), std::size_t{600'000}) << "a spool of several blocks";
  const auto listing = Snapshot();

  const auto r = RunPage(GetParam().faults);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  const std::string page = Page();
  EXPECT_EQ(page.size(), expected.size());
  EXPECT_TRUE(WithoutMoment(page) == WithoutMoment(expected)) << "the page differs";
  EXPECT_EQ(Snapshot().size(), listing.size()) << "nothing left beside the page";
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, PageWithANamedSpool,
    ::testing::Values(NamedSpoolCase{"no_unnamed_files_there", {{"tmpfile", "www", 0, "EOPNOTSUPP"}}},
                      NamedSpoolCase{"a_kernel_without_unnamed_files", {{"tmpfile", "", 0, "EISDIR"}}},
                      NamedSpoolCase{"unnamed_files_refused_as_invalid", {{"tmpfile", "", 0, "EINVAL"}}}),
    [](const auto& param_info) { return std::string(param_info.param.what); });

struct StopCase {
  const char* what;
  std::vector<HostFault> faults;
  From from;  // where a write to the page is counted from
  int code;
  std::string err_start;  // "<page>" stands for the page's path
  friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }
};

class StoppedPage : public PageSpoolRun, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedPage, EndsWithTheReportAndKeepsYesterdaysPage) {
  const StopCase& c = GetParam();
  ASSERT_EQ(RunPage({}).exit_code, 0);
  const std::vector<HostFault> faults = Placed(c.faults, c.from, Page());
  PlantYesterdaysLists();
  fixtures::WriteFile(dir / "www/list.html", "yesterday's page\n");
  const auto yesterday = Snapshot();

  const auto r = RunPage(faults);
  EXPECT_EQ(r.exit_code, c.code) << r.out << r.err;
  const std::string prefix = "Runtime error " + std::to_string(1000 + c.code).substr(1) + " at ";
  EXPECT_NE(r.out.find(prefix), std::string::npos) << r.out;
  std::string err_start = c.err_start;
  err_start.replace(err_start.find("<page>"), 6, PagePath());
  EXPECT_TRUE(r.err.starts_with(err_start)) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(Snapshot(), yesterday);
}

const std::string kNoSpace = "No space left on device";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Stops, StoppedPage,
    ::testing::Values(
        StopCase{"spool_disk_full_at_once", {{"write", "www/#", 0, "ENOSPC"}}, From::kStart, 101,
                 "quorvane: cannot write the page's areas (a temporary file beside <page>): " + kNoSpace + "\n"},
        StopCase{"spool_quota_later", {{"write", "(deleted)", 300'000, "EDQUOT"}}, From::kStart, 101,
                 "quorvane: cannot write the page's areas (a temporary file beside <page>): Disk quota exceeded\n"},
        StopCase{"named_spool_disk_full",
                 {{"tmpfile", "", 0, "EOPNOTSUPP"}, {"write", ".tmp (deleted)", 100'000, "ENOSPC"}}, From::kStart, 101,
                 "quorvane: cannot write the page's areas (a temporary file beside <page>): " + kNoSpace + "\n"},
        StopCase{"no_spool", {{"tmpfile", "www", 0, "EACCES"}}, From::kStart, 5,
                 "quorvane: cannot create the page's areas (a temporary file beside <page>): Permission denied\n"},
        StopCase{"page_disk_full_in_the_head", {{"write", "list.html", 3000, "ENOSPC"}}, From::kStart, 101,
                 "quorvane: cannot write <page>: " + kNoSpace + "\n"},
        StopCase{"page_disk_full_in_the_copy", {{"write", "list.html", 5000, "ENOSPC"}}, From::kAreas, 101,
                 "quorvane: cannot write <page>: " + kNoSpace + "\n"},
        StopCase{"page_write_cut_short_in_the_copy", {{"write", "list.html", 300'000, "zero"}}, From::kAreas, 101,
                 "quorvane: cannot write <page>: disk full\n"},
        StopCase{"page_disk_full_in_the_totals", {{"write", "list.html", 10, "ENOSPC"}}, From::kTail, 101,
                 "quorvane: cannot write <page>: " + kNoSpace + "\n"},
        StopCase{"page_not_synced", {{"fsync", "list.html", 0, "EIO"}}, From::kStart, 101,
                 "quorvane: cannot write <page>: Input/output error\n"}),
    [](const auto& param_info) { return std::string(param_info.param.what); });
// clang-format on

}  // namespace
