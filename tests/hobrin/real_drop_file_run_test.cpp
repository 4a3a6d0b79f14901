// Logons with drop files written by real BBS packages (CR LF, LF alone,
// mixed, the short old form, a malformed one).
#include <cstdlib>

#include "hobrin_run.h"
#include "tests/hobrin/drop_file_forms.h"

namespace {

namespace fs = std::filesystem;

struct RealRun {
  const char* file;
  const char* history_name;  // "" for a local call: nothing is written
};

class RealDropFileRun : public HobrinRun, public ::testing::WithParamInterface<RealRun> {};

TEST_P(RealDropFileRun, PutsTheCallerIntoTheHistory) {
  const fs::path file = testsupport::SourceDir() / ".." / "shared" / "realworld" / "doorsys" / GetParam().file;
  // Not ours to copy in (see drop_file_test.cpp): without them, a printed skip.
  if (!fs::exists(file)) GTEST_SKIP() << "no real-world door.sys files beside the source tree";
  hobrin_fixtures::Installation installation;
  installation.users.assign(100, {1, 2});
  installation.door_sys.reset();
  Install(installation);
  fs::copy_file(file, dir / "node" / "door.sys");
  const std::string history = Read("C:\\FD\\inbound.his");
  const auto r = Logon("1994-03-07 09:05:03");
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  if (std::string(GetParam().history_name).empty()) {
    EXPECT_EQ(Read("C:\\FD\\inbound.his"), history);
  } else {
    ASSERT_EQ(HistoryCount(), 2);
    EXPECT_EQ(HistoryAt(1).CallerName.view(), GetParam().history_name);
    EXPECT_NE(r.out.find(std::string("Adding : ") + GetParam().history_name + "\n"), std::string::npos) << r.out;
  }
  EXPECT_TRUE(fs::exists(dir / "node" / "bbs1.inf"));
}

INSTANTIATE_TEST_SUITE_P(Files, RealDropFileRun,
                         ::testing::Values(RealRun{"cycon-odyssey-1994.door.sys", ""},
                                           RealRun{"space-ace-2021.door.sys", "BEAN ZILLA (User #43)"},
                                           RealRun{"mystic-demoscene-2026.door.sys", "Dexter Cellfish (User #1)"},
                                           RealRun{"roo-31line.door.sys", "Frank Boyd (User #1)"},
                                           RealRun{"esterian-malformed.door.sys", "Y (User #90)"}));

// The same forms as files of our own, so a clone anywhere covers them.
class OwnDropFileRun : public HobrinRun, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(OwnDropFileRun, PutsTheCallerIntoTheHistory) {
  const hobrin_forms::DropFileForm f = hobrin_forms::DropFileForms().at(GetParam());
  hobrin_fixtures::Installation node;
  node.users.assign(100, {1, 2});
  node.door_sys = f.door;
  Install(node);
  const std::string history = Read("C:\\FD\\inbound.his");
  const auto r = Logon("1994-03-07 09:05:03");
  ASSERT_EQ(r.exit_code, 0) << f.what << r.out << r.err;
  if (f.connection == 0) {
    EXPECT_EQ(Read("C:\\FD\\inbound.his"), history) << f.what << ": a local call is not recorded";
  } else {
    const std::string expected = f.name + " (User #" + f.user_number + ")";
    ASSERT_EQ(HistoryCount(), 2) << f.what;
    EXPECT_EQ(HistoryAt(1).CallerName.view(), expected) << f.what;
    EXPECT_NE(r.out.find("Adding : " + expected + "\n"), std::string::npos) << f.what << r.out;
  }
  EXPECT_TRUE(fs::exists(dir / "node" / "bbs1.inf")) << f.what;
}

INSTANTIATE_TEST_SUITE_P(Forms, OwnDropFileRun, ::testing::Range<std::size_t>(0, hobrin_forms::DropFileForms().size()));

}  // namespace
