// Many nodes log on and off at the same moment: every call gets its own
// history record and every logoff corrects its own.
#include <algorithm>
#include <future>

#include "hobrin_run.h"
#include "tests/support/text_lines.h"

namespace {

using fixtures::ReadFile;

// The record number on the state file's last line, or -1 (and a failure)
// when the file is not lines ended by CR LF with a number last.
int SavedRecordNumber(const std::string& state) {
  const std::vector<std::string> lines = testsupport::Lines(state);
  for (const std::string& line : lines)
    if (!line.ends_with('\r')) {
      ADD_FAILURE() << "a state-file line does not end in CR LF: " << ::testing::PrintToString(state);
      return -1;
    }
  const std::string last = lines.empty() ? "" : lines.back().substr(0, lines.back().size() - 1);
  if (last.empty() || last.find_first_not_of("0123456789") != std::string::npos) {
    ADD_FAILURE() << "the state file ends in no record number: " << ::testing::PrintToString(state);
    return -1;
  }
  return std::stoi(last);
}

constexpr int kNodes = 16;

TEST_F(HobrinRun, SimultaneousLogonsAndLogoffsLoseNoRecord) {
  hobrin_fixtures::Installation installation;
  installation.users.clear();
  for (int n = 0; n <= kNodes; ++n) installation.users.push_back({10.0 * n, 0});
  installation.history.push_back(hobrin_fixtures::MailCallRecord({}));
  installation.door_sys.reset();
  Install(installation);
  for (int n = 1; n <= kNodes; ++n) {
    hobrin_fixtures::Caller caller;
    caller.name = "CALLER " + std::to_string(n);
    caller.user_number = std::to_string(n);
    fixtures::WriteFile(dir / ("node" + std::to_string(n)) / "door.sys",
                        hobrin_fixtures::DoorSysText(hobrin_fixtures::StandardDoorSys(caller)));
  }
  auto all_nodes = [&](bool logon, const std::string& utc) {
    std::vector<std::future<testsupport::ProgramResult>> runs;
    for (int n = 1; n <= kNodes; ++n)
      runs.push_back(std::async(std::launch::async, [&, n] {
        const std::string node = std::to_string(n);
        return RunAt(utc, logon ? std::vector<std::string>{"/O", node} : std::vector<std::string>{node}, "",
                     "node" + node);
      }));
    for (auto& r : runs) {
      const auto result = r.get();
      EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    }
  };

  all_nodes(true, "1994-03-07 10:00:00");
  ASSERT_EQ(HistoryCount(), 2 + kNodes);
  std::vector<int> record_of(kNodes + 1, -1);
  for (int n = 1; n <= kNodes; ++n) {
    const std::string node = std::to_string(n);
    const std::string state = ReadFile(dir / ("node" + node) / ("bbs" + node + ".inf"));
    const int index = SavedRecordNumber(state);
    record_of[n] = index;
    if (index < 0) continue;
    EXPECT_EQ(HistoryAt(index).CallerName.view(), "CALLER " + std::to_string(n) + " (User #" + std::to_string(n) + ")")
        << "the state file of node " << n << " names its own record";
  }
  std::sort(record_of.begin() + 1, record_of.end());
  for (int n = 1; n <= kNodes; ++n) EXPECT_EQ(record_of[n], n + 1) << "every record number is used once";

  // Everyone uploaded 1 K more.
  std::vector<hobrin_fixtures::User> after;
  for (int n = 0; n <= kNodes; ++n) after.push_back({10.0 * n + 1, 0});
  fixtures::WriteFile(Host("C:\\BBS\\user.lst"), hobrin_fixtures::UserListBytes(after));
  all_nodes(false, "1994-03-07 10:05:00");
  ASSERT_EQ(HistoryCount(), 2 + kNodes);
  for (int i = 2; i < 2 + kNodes; ++i) {
    const hobrin::HistoryRecord r = HistoryAt(i);
    EXPECT_EQ(r.OnlineSeconds, 300) << "record " << i << " " << r.CallerName.view();
    EXPECT_EQ(r.BytesUp, 1024) << "record " << i << " " << r.CallerName.view();
  }
  EXPECT_EQ(HistoryAt(1).CallerName.view(), "Mail hub");
}

}  // namespace
