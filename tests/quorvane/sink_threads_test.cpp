// The walk's outputs on threads of their own: every sink sees the calls it
// would see called in turn, and a run stops on the failure it would stop on
// called in turn, whichever thread gets there first.
#include "quorvane/core/sink_threads.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fixtures/quorvane/installation.h"
#include "fixtures/support/scratch_dir.h"
#include "platform/runtime_error.h"
#include "quorvane/core/generate_lists.h"
#include "quorvane/core/list_walk.h"
#include "quorvane/core/top_table.h"

namespace {

using quorvane::SinkCalls;

// Writes down each call as a line; throws a failure naming itself and the
// call at the call that begins with `fail_on`, and takes `delay` over each
// area, so that the walk runs ahead of it or waits for it.
class Recorder final : public quorvane::ListSink {
 public:
  explicit Recorder(std::string name, std::string fail_on = {},
                    std::chrono::microseconds delay = std::chrono::microseconds(0))
      : name_(std::move(name)), fail_on_(std::move(fail_on)), delay_(delay) {}

  void Begin(const quorvane::RunMoment& /*moment*/) override { Note("begin"); }
  void HeaderLine(std::string_view line) override { Note("header " + std::string(line)); }
  void Area(const quorvane::AreaListing& listing) override {
    std::string call = "area " + std::to_string(listing.number) + " " + listing.area.AreaName.str() + ":";
    for (const quorvane::ListedFile& f : listing.files) call += " " + f.entry.FileName.str();
    std::this_thread::sleep_for(delay_);
    Note(call);
  }
  void End(const quorvane::ListTotals& totals, const quorvane::TopTable& top) override {
    Note("end " + std::to_string(totals.areas) + " areas " + std::to_string(totals.files) + " files, most " +
         std::to_string(top[0].Downloads));
  }

  std::vector<std::string> calls;

 private:
  void Note(std::string call) {
    if (!fail_on_.empty() && call.starts_with(fail_on_))
      throw platform::RunFailure(platform::Failure{101, platform::IoOperation::kWrite, name_, call, 0});
    calls.push_back(std::move(call));
  }

  std::string name_, fail_on_;
  std::chrono::microseconds delay_;
};

class SinkThreadsTest : public ::testing::TestWithParam<SinkCalls> {
 protected:
  static constexpr int kHeaderLines = 5000;
  fixtures::ScratchDir dir;
  void SetUp() override { ::setenv("DOSDRIVE_C", (dir / "C").c_str(), 1); }
  void TearDown() override { ::unsetenv("DOSDRIVE_C"); }

  // Areas of the shapes that cut batches: empty, one larger than a batch,
  // and more small ones than a batch holds areas.
  static quorvane_fixtures::Installation Board() {
    quorvane_fixtures::Installation board = quorvane_fixtures::BoardUnderCBbs();
    // More header lines than go to the sinks at once.
    board.header_text = "";
    for (int i = 0; i < kHeaderLines; ++i) *board.header_text += "Line " + std::to_string(i) + "\r\n";
    const auto area = [&](const std::string& name, std::size_t files) {
      quorvane_fixtures::FileArea a{name, name, "C:\\BBS\\", 0, {}};
      for (std::size_t i = 0; i < files; ++i)
        a.files.push_back({"F" + std::to_string(i) + ".ZIP", "a file", static_cast<std::int16_t>(i % 200), 1});
      board.areas.push_back(std::move(a));
    };
    area("EMPTY", 0);
    area("BIG", quorvane::kBatchFiles + 3);
    for (std::size_t i = 0; i < quorvane::kBatchAreas + 5; ++i) area("S" + std::to_string(i), i % 3);
    area("LAST", 2);
    return board;
  }

  // The calls a sink sees, written from the board's description.
  static std::vector<std::string> Expected(const quorvane_fixtures::Installation& board) {
    std::vector<std::string> calls = {"begin"};
    for (int i = 0; i < kHeaderLines; ++i) calls.push_back("header Line " + std::to_string(i));
    std::size_t files = 0;
    for (std::size_t n = 0; n < board.areas.size(); ++n) {
      std::string call = "area " + std::to_string(n + 1) + " " + board.areas[n].name + ":";
      for (const auto& f : board.areas[n].files) call += " " + f.name;
      calls.push_back(call);
      files += board.areas[n].files.size();
    }
    calls.push_back("end " + std::to_string(board.areas.size()) + " areas " + std::to_string(files) +
                    " files, most 199");
    return calls;
  }

  // The failure the walk over `sinks` stopped on, as "file: reason"; empty
  // when it went to the end. `missing` names a listing taken away first.
  std::string Walk(const quorvane_fixtures::Installation& board, std::vector<Recorder*> sinks,
                   const std::string& missing = {}) {
    quorvane_fixtures::WriteInstallation(board, {dir.path(), dir / "C"});
    if (!missing.empty()) std::filesystem::remove(dir / "C/BBS" / missing);
    quorvane::TopTable top;
    quorvane::ResetTopTable(top);
    const std::vector<quorvane::ListSink*> as_sinks(sinks.begin(), sinks.end());
    try {
      quorvane::WalkAreas(board.settings, top, as_sinks, GetParam());
    } catch (const quorvane::FileNotFound& stop) {
      return "not found " + stop.failure().file;
    } catch (const platform::RunFailure& stop) {
      return stop.failure().file + ": " + stop.failure().reason;
    }
    return {};
  }
};

TEST_P(SinkThreadsTest, EverySinkSeesEveryCallInTheWalksOrder) {
  const quorvane_fixtures::Installation board = Board();
  // The second sink slower than the walk, the third faster.
  Recorder list("list"), slow("slow", {}, std::chrono::microseconds(200)), quick("quick");
  EXPECT_EQ(Walk(board, {&list, &slow, &quick}), "");
  const std::vector<std::string> expected = Expected(board);
  EXPECT_EQ(list.calls, expected);
  EXPECT_EQ(slow.calls, expected);
  EXPECT_EQ(quick.calls, expected);
}

struct StopCase {
  const char* name;
  std::vector<std::string> fail_on;  // the call each of three sinks fails at; empty: none
  bool missing_listing;              // S9.DIR, area 12's listing, is missing
  int stopping_sink;                 // whose failure stops the run; -1: the walk's
  std::string stopping_call;         // the call it stops at (the walk: the area it could not read)
};

TEST_P(SinkThreadsTest, ARunStopsOnTheFailureTheCallsInTurnWouldMeet) {
  const std::vector<StopCase> cases = {
      {"one sink", {"", "area 5 ", ""}, false, 1, "area 5 "},
      {"the earlier area wins", {"", "area 200 ", "area 4 "}, false, 2, "area 4 "},
      {"the same area: the first sink", {"", "area 7 ", "area 7 "}, false, 1, "area 7 "},
      {"the walk's own sink first", {"area 7 ", "", "area 7 "}, false, 0, "area 7 "},
      {"at the end", {"", "", "end"}, false, 2, "end"},
      {"at the start", {"", "begin", ""}, false, 1, "begin"},
      {"in the header", {"", "", "header Line 4500"}, false, 2, "header Line 4500"},
      {"the header before an area", {"", "area 2 ", "header Line 1"}, false, 2, "header Line 1"},
      {"a sink before the missing listing", {"", "area 11 ", ""}, true, 1, "area 11 "},
      {"the missing listing before a sink", {"", "", "area 12 "}, true, -1, "area 12 "},
      {"the missing listing alone", {"", "", ""}, true, -1, "area 12 "},
  };
  const quorvane_fixtures::Installation board = Board();
  const std::vector<std::string> expected = Expected(board);
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder s0("sink0", c.fail_on[0]), s1("sink1", c.fail_on[1], std::chrono::microseconds(50)),
        s2("sink2", c.fail_on[2]);
    const std::string stopped = Walk(board, {&s0, &s1, &s2}, c.missing_listing ? "S9.DIR" : "");
    const auto at = std::find_if(expected.begin(), expected.end(),
                                 [&](const std::string& call) { return call.starts_with(c.stopping_call); });
    ASSERT_NE(at, expected.end());
    const auto k = static_cast<std::size_t>(at - expected.begin());
    EXPECT_EQ(stopped, c.stopping_sink < 0 ? std::string("not found C:\\BBS\\S9.DIR")
                                           : "sink" + std::to_string(c.stopping_sink) + ": " + *at);
    // Each saw the calls before the failure in order, and the sinks before
    // the failing one the failing call too. Called in turn, nothing more;
    // on threads a sink behind the failing one may have gone further.
    for (int i = 0; i < 3; ++i) {
      const Recorder& r = *std::vector<const Recorder*>{&s0, &s1, &s2}[static_cast<std::size_t>(i)];
      const std::size_t least = k + (c.stopping_sink >= 0 && i < c.stopping_sink ? 1 : 0);
      ASSERT_LE(r.calls.size(), expected.size());
      EXPECT_TRUE(std::equal(r.calls.begin(), r.calls.end(), expected.begin())) << "sink " << i;
      if (GetParam() == SinkCalls::kInTurn || i == c.stopping_sink || c.stopping_sink < 0)
        EXPECT_EQ(r.calls.size(), least) << "sink " << i;
      else EXPECT_GE(r.calls.size(), least) << "sink " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Calls, SinkThreadsTest, ::testing::Values(SinkCalls::kOnThreads, SinkCalls::kInTurn),
                         [](const ::testing::TestParamInfo<SinkCalls>& param) {
                           return std::string(param.param == SinkCalls::kOnThreads ? "OnThreads" : "InTurn");
                         });

}  // namespace
