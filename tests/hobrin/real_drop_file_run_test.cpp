// Logons with drop files written by real BBS packages (CR LF, LF alone,
// mixed, the short old form, a malformed one).
#include <cstdlib>

#include "hobrin_run.h"

namespace {

namespace fs = std::filesystem;

struct RealRun {
  const char* file;
  const char* history_name;  // "" for a local call: nothing is written
};

class RealDropFileRun : public HobrinRun, public ::testing::WithParamInterface<RealRun> {};

TEST_P(RealDropFileRun, PutsTheCallerIntoTheHistory) {
  const fs::path file = testsupport::SourceDir() / ".." / "shared" / "realworld" / "doorsys" / GetParam().file;
  if (!fs::exists(file)) GTEST_SKIP() << "no real-world door.sys files beside the source tree";
  hobrin_fixtures::Installation spec;
  spec.users.assign(100, {1, 2});
  spec.door_sys.reset();
  Install(spec);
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

}  // namespace
