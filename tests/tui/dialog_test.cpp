// Modal dialogs: how they end, what they draw, and that the rest of the
// screen waits while they are open.
#include <gtest/gtest.h>

#include "tests/tui/test_app.h"
#include "tui/button.h"
#include "tui/dialog.h"
#include "tui/input_line.h"

namespace {

using tuitest::TestApp;

struct Harness {
  tui::HeadlessBackend screen;
  TestApp app{screen};
  std::unique_ptr<tui::Group> dialog;
  tui::InputLine* line = nullptr;
  tui::Button* button = nullptr;
  explicit Harness(std::uint8_t button_flags = tui::kBfNormal, tui::ScreenColors colors = tui::ScreenColors::kColor)
      : screen(80, 25, colors) {
    app.Init();
    auto d = std::make_unique<tui::Dialog>(tui::Rect(0, 0, 30, 10), "Title");
    d->options = tui::kDialogDefaultOptions | tui::kOfCentered;
    line = d->Make<tui::InputLine>(tui::Rect(2, 2, 20, 3), 10);
    button = d->Make<tui::Button>(tui::Rect(2, 6, 12, 8), " ~S~ave ", tui::kCmOk, button_flags);
    d->FocusFirst();
    dialog = std::move(d);
  }
  // The dialog lands at (25,6) of the desktop, which starts on screen row 1.
  static tui::Point OnScreen(int x, int y) { return {25 + x, 7 + y}; }
};

struct EndCase {
  const char* what;
  std::function<void(Harness&)> script;
  std::uint16_t result;
};

class DialogEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(DialogEnd, EndsWith) {
  const EndCase& c = GetParam();
  Harness h(tui::kBfDefault);
  c.script(h);
  h.screen.PushText("x");  // must not be read: the dialog has ended
  EXPECT_EQ(h.app.ExecView(h.dialog), c.result) << c.what;
  EXPECT_FALSE(h.screen.ScriptDone()) << c.what;
  ASSERT_NE(h.dialog, nullptr);
  EXPECT_EQ(h.app.TheDesktop()->Children().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DialogEnd,
    ::testing::Values(
        EndCase{"Esc", [](Harness& h) { h.screen.PushKey(tui::kKbEsc); }, tui::kCmCancel},
        EndCase{"the close icon", [](Harness& h) { h.screen.PushClick(Harness::OnScreen(3, 0)); }, tui::kCmCancel},
        EndCase{"Alt-F3 closes", [](Harness& h) { h.screen.PushKey(tui::kKbAltF3); }, tui::kCmCancel},
        EndCase{"Enter presses the default button", [](Harness& h) { h.screen.PushKey(tui::kKbEnter); }, tui::kCmOk},
        EndCase{"Alt with the hot letter, from the input line", [](Harness& h) { h.screen.PushKey(tui::AltCode('s')); },
                tui::kCmOk},
        EndCase{"the letter alone once the button has the focus",
                [](Harness& h) { h.screen.PushKey(tui::kKbTab); h.screen.PushText("s"); }, tui::kCmOk},
        EndCase{"Space on the focused button", [](Harness& h) { h.screen.PushKey(tui::kKbTab); h.screen.PushText(" "); },
                tui::kCmOk},
        EndCase{"a click on the button", [](Harness& h) { h.screen.PushClick(Harness::OnScreen(4, 6)); }, tui::kCmOk}));

TEST(Dialog, LetterGoesToTheFocusedInputLineNotTheButton) {
  Harness h;
  h.screen.PushText("s");
  EXPECT_EQ(h.app.ExecView(h.dialog), tui::kCmCancel);  // ended by the end of input
  EXPECT_EQ(h.line->Text(), "s");
}

TEST(Dialog, ModalWhileOpen) {
  Harness h;
  h.screen.PushKey(tui::kKbF10);
  h.screen.PushKey(tui::kKbAltX);
  h.screen.PushKey(tui::kKbF2);
  h.screen.PushClick({8, 0});  // the menu bar's Bar entry
  h.screen.PushKey(tui::kKbEsc);
  EXPECT_EQ(h.app.ExecView(h.dialog), tui::kCmCancel);
  EXPECT_TRUE(h.app.commands.empty());
  EXPECT_FALSE(h.app.EndState().has_value());  // Alt-X did not end the application
}

TEST(Dialog, ScreenSmallerThanTheDialogClipsIt) {
  Harness h;
  h.screen.PushResize(12, 4);
  std::string top;
  h.screen.PushStep([&] { top = h.screen.Screen().Text(); });
  h.screen.PushKey(tui::kKbEsc);
  EXPECT_EQ(h.app.ExecView(h.dialog), tui::kCmCancel);
  EXPECT_EQ(h.app.Size(), (tui::Point{12, 4}));
  EXPECT_EQ(h.screen.Screen().Width(), 12);
  // Re-centred on the 12x2 desktop: only its middle shows.
  EXPECT_EQ(h.dialog->Origin(), (tui::Point{-9, -4}));
  EXPECT_FALSE(top.empty());
}

TEST(Dialog, FrameTitleAndCloseIcon) {
  Harness h;
  std::string top, side;
  h.screen.PushStep([&] {
    top = h.screen.Screen().RowText(7);
    side = h.screen.Screen().RowText(8);
  });
  h.app.ExecView(h.dialog);
  EXPECT_NE(top.find("\u2554\u2550[\u25A0]\u2550"), std::string::npos) << top;
  EXPECT_NE(top.find(" Title "), std::string::npos) << top;
  EXPECT_NE(top.find("\u2557"), std::string::npos) << top;
  EXPECT_NE(side.find("\u2551"), std::string::npos) << side;
}

TEST(Dialog, ColourSetsGiveTheFrameItsColours) {
  for (const auto set : {tui::DialogColorSet::kBlue, tui::DialogColorSet::kCyan, tui::DialogColorSet::kGray}) {
    Harness h;
    static_cast<tui::Dialog*>(h.dialog.get())->color_set = set;
    std::uint8_t frame = 0, inside = 0;
    h.screen.PushStep([&] {
      frame = h.screen.Screen().At(25, 7).attr;
      inside = h.screen.Screen().At(26, 8).attr;
    });
    h.app.ExecView(h.dialog);
    const tui::DialogColors& c = tui::DialogPalette(tui::ScreenColors::kColor, set);
    EXPECT_EQ(frame, c.frame_active);
    EXPECT_EQ(inside, c.static_text);
  }
}

TEST(Dialog, MonochromeMarksTheFocusedButton) {
  Harness h(tui::kBfNormal, tui::ScreenColors::kMonochrome);
  std::string row;
  h.screen.PushKey(tui::kKbTab);
  h.screen.PushStep([&] { row = h.screen.Screen().RowText(7 + 6); });
  h.app.ExecView(h.dialog);
  EXPECT_NE(row.find("\u25BA Save  \u25C4"), std::string::npos) << "[" << row << "]";
}

}  // namespace
