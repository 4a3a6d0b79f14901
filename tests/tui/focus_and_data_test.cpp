// Tab order and dialog data follow the order in which controls were
// inserted; labels focus the control they are linked to.
#include <gtest/gtest.h>

#include <array>

#include "tui/application.h"
#include "tui/backend/headless_backend.h"
#include "tui/button.h"
#include "tui/commands.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/keys.h"
#include "tui/label.h"
#include "tui/static_text.h"

namespace {

// A dialog of static text, three input lines with labels inserted after
// them, and a button; the input lines hold 5, 2 and 3 characters.
struct Form {
  std::unique_ptr<tui::Dialog> dialog = std::make_unique<tui::Dialog>(tui::Rect(0, 0, 40, 12), "Form");
  tui::InputLine* a;
  tui::InputLine* b;
  tui::InputLine* c;
  tui::Label* label_b;
  tui::Button* ok;
  Form() {
    dialog->Make<tui::StaticText>(tui::Rect(1, 1, 30, 2), "Text");
    a = dialog->Make<tui::InputLine>(tui::Rect(10, 3, 20, 4), 5);
    dialog->Make<tui::Label>(tui::Rect(1, 3, 10, 4), "A:", a);
    b = dialog->Make<tui::InputLine>(tui::Rect(10, 4, 20, 5), 2);
    label_b = dialog->Make<tui::Label>(tui::Rect(1, 4, 10, 5), "B:", b);
    c = dialog->Make<tui::InputLine>(tui::Rect(10, 5, 20, 6), 3);
    dialog->Make<tui::Label>(tui::Rect(1, 5, 10, 6), "C:", c);
    ok = dialog->Make<tui::Button>(tui::Rect(10, 8, 20, 10), "O~K~", tui::kCmOk, tui::kBfNormal);
  }
};

TEST(Focus, FirstSelectableControlInInsertionOrder) {
  Form f;
  ASSERT_TRUE(f.dialog->FocusFirst());
  EXPECT_EQ(f.dialog->Current(), f.a);
}

TEST(Focus, TabWalksTheInsertionOrderAndWraps) {
  Form f;
  f.dialog->FocusFirst();
  std::vector<tui::View*> seen;
  for (int i = 0; i < 5; ++i) {
    tui::Event tab = tui::Event::Key(tui::kKbTab);
    f.dialog->HandleEvent(tab);
    EXPECT_EQ(tab.kind, tui::kEvNothing);
    seen.push_back(f.dialog->Current());
  }
  EXPECT_EQ(seen, (std::vector<tui::View*>{f.b, f.c, f.ok, f.a, f.b}));
  tui::Event back = tui::Event::Key(tui::kKbShiftTab);
  f.dialog->HandleEvent(back);
  EXPECT_EQ(f.dialog->Current(), f.a);
}

TEST(Focus, ClickOnALabelFocusesItsInputLine) {
  tui::HeadlessBackend screen;
  tui::Application app(screen);
  app.Init();
  Form f;
  f.dialog->FocusFirst();
  std::unique_ptr<tui::Group> dialog = std::move(f.dialog);
  // The desktop starts on row 1; the label of B is on the dialog's row 4.
  screen.PushClick({3, 1 + 4});
  tui::View* focused_after_click = nullptr;
  screen.PushStep([&] { focused_after_click = static_cast<tui::Group*>(app.TheDesktop()->Current())->Current(); });
  app.ExecView(dialog);
  EXPECT_EQ(focused_after_click, f.b);
}

TEST(DataTransfer, ControlByControlInInsertionOrder) {
  Form f;
  ASSERT_EQ(f.dialog->DataSize(), 6u + 3u + 4u);  // only input lines carry data
  const std::array<std::uint8_t, 13> in = {3, 'a', 'b', 'c', 0, 0, 2, 'd', 'e', 1, 'f', 0, 0};
  f.dialog->SetData(in);
  EXPECT_EQ(f.a->Text(), "abc");
  EXPECT_EQ(f.b->Text(), "de");
  EXPECT_EQ(f.c->Text(), "f");
  std::array<std::uint8_t, 13> out{};
  f.dialog->GetData(out);
  EXPECT_EQ(out, in);
}

TEST(DataTransfer, LengthByteAboveTheCapacityIsCut) {
  Form f;
  const std::array<std::uint8_t, 13> in = {9, 'v', 'w', 'x', 'y', 'z', 2, 'd', 'e', 1, 'f', 0, 0};
  f.dialog->SetData(in);
  EXPECT_EQ(f.a->Text(), "vwxyz");
}

}  // namespace
