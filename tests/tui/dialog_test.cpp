// Modal dialogs: how they end, what they draw, and that the rest of the
// screen waits while they are open.
#include <gtest/gtest.h>

#include "tests/support/screen_picture.h"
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

// clang-format off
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
// clang-format on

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

// The screen as a step of the script saw it.
tui::CellBuffer Shot(
    Harness& h, const std::function<void()>& before = [] {}) {
  tui::CellBuffer shot;
  before();
  h.screen.PushStep([&] { shot = h.screen.Screen(); });
  h.screen.PushKey(tui::kKbEsc);
  h.app.ExecView(h.dialog);
  return shot;
}

// The grey dialog of the colour screen, over the desktop.
const screentest::Legend kGrayDialog{
    {'d', 0x71},  // the desktop
    {'x', 0x08},  // shadow
    {'m', 0x70},  // the menu bar, and the dialog inside
    {'h', 0x74},  // a hot letter of the menu bar
    {'N', 0x7F},  // the active frame
    {'a', 0x7A},  // its close icon
    {'f', 0x1F},  // the focused input line
    {'s', 0x20},  // the button
    {'k', 0x2E},  // its hot letter
};

TEST(Dialog, ScreenSmallerThanTheDialogClipsIt) {
  Harness h;
  const tui::CellBuffer shot = Shot(h, [&] { h.screen.PushResize(12, 4); });
  EXPECT_EQ(h.app.Size(), (tui::Point{12, 4}));
  EXPECT_EQ(h.screen.Screen().Width(), 12);
  // Re-centred on the 12x2 desktop: only its middle shows, the inside of
  // the dialog, between the menu bar and a status line with no room for
  // its items.
  EXPECT_EQ(h.dialog->Origin(), (tui::Point{-9, -4}));
  const screentest::Picture whole_screen{{0, 0},
                                         {"  File  Bar ", "            ", "            ", "            "},
                                         {"mmhmmmmmhmmm", "mmmmmmmmmmmm", "mmmmmmmmmmmm", "mmmmmmmmmmmm"},
                                         kGrayDialog};
  EXPECT_TRUE(screentest::Shows(shot, whole_screen));
}

// Frame, title, close icon, the input line with the focus, the button with
// its hot letter and shadow, and the dialog's shadow over the desktop.
TEST(Dialog, FrameTitleAndCloseIcon) {
  Harness h;
  const screentest::Picture dialog{{24, 6},
                                   {
                                       "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                       "░╔═[■]══════ Title ═══════════╗░░",
                                       "░║                            ║░░",
                                       "░║                            ║░░",
                                       "░║                            ║░░",
                                       "░║                            ║░░",
                                       "░║                            ║░░",
                                       "░║   Save   ▄                 ║░░",
                                       "░║  ▀▀▀▀▀▀▀▀▀                 ║░░",
                                       "░║                            ║░░",
                                       "░╚════════════════════════════╝░░",
                                       "░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░",
                                   },
                                   {
                                       "ddddddddddddddddddddddddddddddddd",
                                       "dNNNaNNNNNNNNNNNNNNNNNNNNNNNNNNdd",
                                       "dNmmmmmmmmmmmmmmmmmmmmmmmmmmmmNxx",
                                       "dNmffffffffffffffffffmmmmmmmmmNxx",
                                       "dNmmmmmmmmmmmmmmmmmmmmmmmmmmmmNxx",
                                       "dNmmmmmmmmmmmmmmmmmmmmmmmmmmmmNxx",
                                       "dNmmmmmmmmmmmmmmmmmmmmmmmmmmmmNxx",
                                       "dNmsskssssssmmmmmmmmmmmmmmmmmmNxx",
                                       "dNmmmmmmmmmmmmmmmmmmmmmmmmmmmmNxx",
                                       "dNmmmmmmmmmmmmmmmmmmmmmmmmmmmmNxx",
                                       "dNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNxx",
                                       "dddxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                                   },
                                   kGrayDialog};
  EXPECT_TRUE(screentest::Shows(Shot(h), dialog));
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

// Monochrome: the focused button is marked by arrows and shown bright, its
// hot letter underlined; the frame bright, the shadow plain.
TEST(Dialog, MonochromeMarksTheFocusedButton) {
  Harness h(tui::kBfNormal, tui::ScreenColors::kMonochrome);
  const screentest::Legend mono{
      {'r', 0x70},  // reverse: desktop, bars, the input line
      {'W', 0x07},  // plain: the dialog inside, shadow
      {'B', 0x0F},  // bright: the frame, the focused button
      {'u', 0x01},  // underline: its hot letter
  };
  const screentest::Picture button_rows{{24, 12},
                                        {
                                            "░║                            ║░░",
                                            "░║ ► Save  ◄▄                 ║░░",
                                            "░║  ▀▀▀▀▀▀▀▀▀                 ║░░",
                                        },
                                        {
                                            "rBWWWWWWWWWWWWWWWWWWWWWWWWWWWWBWW",
                                            "rBWBBuBBBBBBWWWWWWWWWWWWWWWWWWBWW",
                                            "rBWWWWWWWWWWWWWWWWWWWWWWWWWWWWBWW",
                                        },
                                        mono};
  EXPECT_TRUE(screentest::Shows(Shot(h, [&] { h.screen.PushKey(tui::kKbTab); }), button_rows));
}

}  // namespace
