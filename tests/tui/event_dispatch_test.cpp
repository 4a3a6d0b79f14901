// The order in which a group offers events to its children, and the mark a
// handled event carries.
#include <gtest/gtest.h>

#include "tests/tui/recording_view.h"
#include "tui/commands.h"
#include "tui/group.h"
#include "tui/keys.h"

namespace {

using tuitest::RecordingView;

struct DispatchCase {
  const char* what;
  tui::Event event;
  int handler;  // index of the child that handles it, -1: none
  std::vector<std::string> expected;
};

class DispatchTest : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTest, PreProcessThenFocusedThenPostProcess) {
  const DispatchCase& c = GetParam();
  std::vector<std::string> log;
  tui::Group g({0, 0, 10, 10});
  // Insertion order on purpose differs from the phase order.
  const std::uint16_t opts[] = {tui::kOfPostProcess, tui::kOfSelectable, tui::kOfPreProcess, 0,
                                tui::kOfPreProcess | tui::kOfSelectable};
  const char* names[] = {"post", "focused", "pre", "plain", "pre2"};
  std::vector<tui::View*> views;
  views.reserve(5);
  for (int i = 0; i < 5; ++i) views.push_back(g.Make<RecordingView>(names[i], &log, opts[i], i == c.handler));
  g.SetCurrent(views[1]);
  tui::Event e = c.event;
  g.HandleEvent(e);
  EXPECT_EQ(log, c.expected) << c.what;
  if (c.handler >= 0) {
    EXPECT_EQ(e.kind, tui::kEvNothing);
    EXPECT_EQ(e.handler, views[static_cast<std::size_t>(c.handler)]);
  } else {
    EXPECT_EQ(e.kind, c.event.kind);
    EXPECT_EQ(e.handler, nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Events, DispatchTest,
    ::testing::Values(
        DispatchCase{"key nobody takes", tui::Event::Key(tui::kKbF9), -1, {"pre", "pre2", "focused", "post"}},
        DispatchCase{"command nobody takes", tui::Event::Command(200), -1, {"pre", "pre2", "focused", "post"}},
        DispatchCase{"first pre-processor takes it", tui::Event::Key(tui::kKbF9), 2, {"pre"}},
        DispatchCase{"focused view takes it", tui::Event::Command(200), 1, {"pre", "pre2", "focused"}},
        DispatchCase{"post-processor takes it", tui::Event::Key(tui::kKbF9), 0, {"pre", "pre2", "focused", "post"}},
        DispatchCase{"broadcast goes to all in order",
                     tui::Event::Broadcast(tui::kCmDefault),
                     -1,
                     {"post", "focused", "pre", "plain", "pre2"}},
        DispatchCase{
            "broadcast stops where handled", tui::Event::Broadcast(tui::kCmDefault), 2, {"post", "focused", "pre"}}));

TEST(MouseDispatch, TopmostViewUnderTheMouseGetsIt) {
  std::vector<std::string> log;
  tui::Group g({0, 0, 20, 10});
  auto* below = g.Make<RecordingView>("below", &log, 0, true);
  below->SetBounds({0, 0, 10, 5});
  auto* above = g.Make<RecordingView>("above", &log, 0, true);
  above->SetBounds({5, 2, 15, 8});
  tui::Event overlap = tui::Event::Mouse(tui::kEvMouseDown, {6, 3});
  g.HandleEvent(overlap);
  tui::Event only_below = tui::Event::Mouse(tui::kEvMouseDown, {1, 1});
  g.HandleEvent(only_below);
  tui::Event nowhere = tui::Event::Mouse(tui::kEvMouseDown, {19, 9});
  g.HandleEvent(nowhere);
  EXPECT_EQ(log, (std::vector<std::string>{"above", "below"}));
  EXPECT_EQ(nowhere.kind, tui::kEvMouseDown);
}

TEST(ClearEvent, EmptiesTheKindAndNamesTheHandler) {
  tui::View v({0, 0, 1, 1});
  tui::Event e = tui::Event::Command(tui::kCmQuit);
  v.ClearEvent(e);
  EXPECT_EQ(e.kind, tui::kEvNothing);
  EXPECT_EQ(e.handler, &v);
}

}  // namespace
