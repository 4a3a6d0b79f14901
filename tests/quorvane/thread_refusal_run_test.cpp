// A run whose host refuses it another thread (a process limit on the jobs'
// user) makes every call in turn and writes the same bytes: the exports'
// threads and the large lists' early writing to the disk are only for speed.
#include <sys/resource.h>

#include "tests/quorvane/run_fixture.h"
#include "tests/support/unprivileged.h"

namespace {

constexpr const char* kPrlimit = "/usr/bin/prlimit";
// A user of its own for the limited runs, as tests run at once as nobody
// would count against a limit of one process.
constexpr unsigned kLoneUser = 65531;

std::vector<std::string> Limited(std::vector<std::string> args) {
  if (testsupport::RunningAsRoot()) args = testsupport::AsUser(std::move(args), kLoneUser);
  args.insert(args.begin(), {kPrlimit, "--nproc=1"});
  return args;
}

class ThreadRefusal : public QuorvaneRun {
 protected:
  // Enough files that FList.txt and the exports pass 8 MiB.
  void InstallLargeBoard() {
    std::vector<quorvane_fixtures::FileEntry> files;
    files.reserve(200000);
    for (int i = 0; i < 200000; ++i)
      files.push_back({"F" + std::to_string(i) + ".ZIP", "file number " + std::to_string(i),
                       static_cast<std::int16_t>(i % 250), 8, i % 2 ? "01-01-93" : "12-30-26"});
    quorvane_fixtures::Installation board = Board(std::move(files));
    board.areas.push_back({"More", "MORE", "C:\\BBS\\", 10, {{"LAST.ZIP", "the last file", 9, 1}}});
    Install(board);
  }

  // AUTO with every export under a fixed clock, `limited` to one process of
  // its user (a user of its own when the tests run as root, whom the limit
  // would not bind).
  testsupport::ProgramResult RunAll(bool limited) {
    // The fixed clock for quorvane alone: libfaketime in prlimit or setpriv
    // would share its state with quorvane through root's semaphore.
    std::vector<std::string> args = {"/usr/bin/env",
                                     "LD_PRELOAD=" + testsupport::FakeTimeLibrary(),
                                     "FAKETIME=@2027-01-01 12:00:00",
                                     testsupport::BuiltProgram("quorvane").string(),
                                     "AUTO",
                                     "--html",
                                     "page.html",
                                     "--json",
                                     "list.json",
                                     "--utf8",
                                     "list.txt",
                                     "--atom",
                                     "new.xml"};
    if (limited) args = Limited(args);
    // LeakSanitizer's check at the exit needs a thread of its own, which the
    // limit refuses too; the other runs look for leaks.
    return testsupport::RunProgram(
        {args,
         {"DOSDRIVE_C=" + (dir / "C").string(), "TZ=UTC", "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"},
         {},
         "",
         dir.path()});
  }
};

TEST_F(ThreadRefusal, EveryCallInTurnWritesTheSameBytes) {
  if (testsupport::FakeTimeLibrary().empty())
    BBS_SKIP_UNPROVIDED("libfaketime is not installed (scripts/install-deps installs it)");
  if (!std::filesystem::exists(kPrlimit)) BBS_SKIP_UNPROVIDED("prlimit(1) is not installed (util-linux)");
  if (testsupport::RunningAsRoot() && !testsupport::CanRunAsNobody())
    BBS_SKIP_UNPROVIDED("setpriv(1) is not installed (util-linux), to run as another user");
  InstallLargeBoard();
  const auto normal = RunAll(false);
  ASSERT_EQ(normal.exit_code, 0) << normal.err;
  const std::vector<std::string> outputs = {"FList.txt", "C:\\BBS\\TOP10.MSG", "C:\\BBS\\TOP10.CLR",
                                            "page.html", "list.json",          "list.txt",
                                            "new.xml"};
  std::vector<std::string> expected;
  expected.reserve(outputs.size());
  for (const std::string& name : outputs) expected.push_back(Read(name));
  ASSERT_GT(expected[0].size(), std::size_t{8} << 20);

  for (const std::string& name : outputs) std::filesystem::remove(Layout().HostPathOf(name));
  if (testsupport::RunningAsRoot()) testsupport::GiveTo(dir.path(), kLoneUser);
  const auto limited = RunAll(true);
  ASSERT_EQ(limited.exit_code, 0) << limited.out << limited.err;
  EXPECT_EQ(limited.err, "");
  for (std::size_t i = 0; i < outputs.size(); ++i)
    EXPECT_TRUE(Read(outputs[i]) == expected[i]) << outputs[i] << " differs";
}

// The limit really refuses another process or thread, so the test above is
// not passing for want of a refusal.
TEST_F(ThreadRefusal, TheLimitRefusesAThread) {
  if (!std::filesystem::exists(kPrlimit)) BBS_SKIP_UNPROVIDED("prlimit(1) is not installed (util-linux)");
  if (testsupport::RunningAsRoot() && !testsupport::CanRunAsNobody())
    BBS_SKIP_UNPROVIDED("setpriv(1) is not installed (util-linux), to run as another user");
  // A shell under the limit cannot start a second process for a pipeline.
  const auto r = testsupport::RunProgram({Limited({"/bin/sh", "-c", "true | true"}), {}, {}, "", "/"});
  EXPECT_NE(r.exit_code, 0) << r.err;
}

}  // namespace
