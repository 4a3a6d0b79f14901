// The configuration dialog: its controls, what it shows, and what it saves
// however it is closed.
#include "quorvane/shell/config_dialog.h"

#include <gtest/gtest.h>

#include "common/record_layout.h"
#include "quorvane/shell/shell_commands.h"
#include "tests/quorvane/shell/shell_harness.h"
#include "tui/button.h"
#include "tui/input_line.h"
#include "tui/keys.h"
#include "tui/label.h"
#include "tui/static_text.h"

namespace {

using shelltest::ShellHarness;

TEST(ConfigDialogLayout, ControlsBoundsAndOrder) {
  auto d = quorvane::MakeConfigDialog();
  EXPECT_EQ(d->Bounds(), tui::Rect(9, 4, 71, 18));
  EXPECT_EQ(d->options, 0x1343);
  EXPECT_EQ(d->color_set, tui::DialogColorSet::kCyan);
  EXPECT_TRUE(d->title.empty());
  EXPECT_TRUE(d->flags & tui::kWfClose);
  const auto& kids = d->Children();
  ASSERT_EQ(kids.size(), 1u + 12u);  // the frame, then the controls
  EXPECT_NE(dynamic_cast<tui::Frame*>(kids[0].get()), nullptr);
  EXPECT_EQ(kids[1]->Bounds(), tui::Rect(7, 1, 52, 2));
  struct Line {
    tui::Rect line;
    int max;
    tui::Rect label;
    std::string text;
  };
  const Line lines[] = {{{23, 3, 59, 4}, 40, {2, 3, 23, 4}, "Path to FBOARDS.DAT:"},
                        {{31, 4, 59, 5}, 50, {2, 4, 31, 5}, "Path and filename of header:"},
                        {{28, 5, 59, 6}, 40, {2, 5, 28, 6}, "Path to .CLR TOP 10 File:"},
                        {{28, 6, 59, 7}, 40, {2, 6, 28, 7}, "Path to .MSG TOP 10 File:"},
                        {{32, 7, 37, 8}, 3, {2, 7, 32, 8}, "Number of days for new files:"}};
  for (std::size_t i = 0; i < 5; ++i) {
    auto* input = dynamic_cast<tui::InputLine*>(kids[2 + 2 * i].get());
    auto* label = dynamic_cast<tui::Label*>(kids[3 + 2 * i].get());
    ASSERT_NE(input, nullptr) << i;
    ASSERT_NE(label, nullptr) << i;
    EXPECT_EQ(input->Bounds(), lines[i].line) << i;
    EXPECT_EQ(input->MaxLength(), lines[i].max) << i;
    EXPECT_EQ(label->Bounds(), lines[i].label) << i;
    EXPECT_EQ(label->Link(), input) << i;
    std::string text;
    label->GetText(text);
    EXPECT_EQ(text, lines[i].text);
    // One column wider than the text: the leading space.
    EXPECT_EQ(label->Bounds().Width(), static_cast<int>(text.size()) + 1) << i;
  }
  auto* save = dynamic_cast<tui::Button*>(kids[12].get());
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->Bounds(), tui::Rect(25, 11, 35, 13));
  EXPECT_EQ(save->Title(), " ~S~ave ");
  EXPECT_EQ(save->Command(), tui::kCmCancel);
  EXPECT_EQ(save->Flags(), tui::kBfNormal);
  EXPECT_EQ(d->DataSize(), common::RecordSize<quorvane::ConfigData>());
}

struct DaysCase {
  const char* text;
  std::uint8_t days;
};

class DaysRule : public ::testing::TestWithParam<DaysCase> {};

TEST_P(DaysRule, TextToNumber) {
  EXPECT_EQ(quorvane::DaysFromText(GetParam().text), GetParam().days) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Texts, DaysRule,
                         ::testing::Values(DaysCase{"14", 14}, DaysCase{" 14", 14}, DaysCase{"14 ", 0}, DaysCase{"", 0},
                                           DaysCase{"abc", 0}, DaysCase{"$1F", 31}, DaysCase{"$1f", 31},
                                           DaysCase{"300", 44}, DaysCase{"-1", 255}, DaysCase{"+7", 7},
                                           DaysCase{"0", 0}, DaysCase{"255", 255}, DaysCase{"256", 0}));

TEST_F(ShellHarness, OpensWithTheSettingsAndEscRewritesTheSameBytes) {
  // A file with text past every string's length and non-zero reserved bytes.
  std::string original(210, '\0');
  for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<char>('A' + i % 26);
  original[0] = 4;
  original[41] = 7;
  original[92] = 0;
  original[133] = 40;
  original[174] = 7;
  fixtures::WriteFile(dir / "FList.cnf", original);
  ASSERT_TRUE(quorvane::LoadSettings(settings));
  std::string days_row, boards_row;
  screen.Push(tui::Event::Command(quorvane::CommandConfigure));
  screen.PushStep([&] {
    days_row = Row(kDialogY + 7);
    boards_row = Row(kDialogY + 3);
  });
  screen.PushKey(tui::kKbEsc);
  shell.Run();
  EXPECT_NE(days_row.find("Number of days for new files: 7 "), std::string::npos) << days_row;
  EXPECT_NE(boards_row.find("Path to FBOARDS.DAT: " + original.substr(1, 4) + " "), std::string::npos) << boards_row;
  EXPECT_EQ(FileBytes(), original);
}

TEST_F(ShellHarness, WithoutASettingsFileFieldsAreEmptyAndDaysIsZero) {
  std::vector<std::string> rows;
  screen.Push(tui::Event::Command(quorvane::CommandConfigure));
  screen.PushStep([&] {
    for (int y = 3; y <= 7; ++y) rows.push_back(Row(kDialogY + y));
  });
  screen.PushKey(tui::kKbEsc);
  shell.Run();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_NE(rows[0].find("Path to FBOARDS.DAT:" + std::string(36, ' ')), std::string::npos) << rows[0];
  EXPECT_NE(rows[4].find("Number of days for new files: 0   "), std::string::npos) << rows[4];
  EXPECT_EQ(FileBytes(), std::string(210, '\0'));
}

struct CloseCase {
  const char* how;
  std::function<void(tui::HeadlessBackend&)> close;
};

class ConfigClose : public ShellHarness, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ConfigClose, EditsAreSavedHoweverTheDialogCloses) {
  screen.Push(tui::Event::Command(quorvane::CommandConfigure));
  screen.PushText("C:\\BBS\\");  // replaces the (empty) marked text
  screen.PushKey(tui::kKbTab);
  screen.PushText("C:\\BBS\\HEADER.TXT");
  screen.PushKey(tui::kKbTab);
  screen.PushText("C:\\CLR\\");
  screen.PushKey(tui::kKbTab);
  screen.PushText("C:\\MSG\\");
  screen.PushKey(tui::kKbTab);
  screen.PushText("300");  // the marked "0" is replaced
  GetParam().close(screen);
  screen.PushStep([&] { EXPECT_TRUE(std::filesystem::exists(dir / "FList.cnf")) << GetParam().how; });
  screen.PushKey(tui::kKbAltX);
  EXPECT_EQ(shell.Run(), tui::kCmQuit);
  const auto& s = settings;
  EXPECT_EQ(s.BoardsPath.view(), "C:\\BBS\\") << GetParam().how;
  EXPECT_EQ(s.HeaderFile.view(), "C:\\BBS\\HEADER.TXT");
  EXPECT_EQ(s.ClrListPath.view(), "C:\\CLR\\");
  EXPECT_EQ(s.MsgListPath.view(), "C:\\MSG\\");
  EXPECT_EQ(s.NewFileDays, 44);
  std::uint8_t expected[210] = {};
  common::Encode(s, expected);
  EXPECT_EQ(FileBytes(), std::string(reinterpret_cast<const char*>(expected), 210));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ConfigClose,
    ::testing::Values(CloseCase{"Esc", [](auto& s) { s.PushKey(tui::kKbEsc); }},
                      CloseCase{"close icon", [](auto& s) { s.PushClick(ShellHarness::InDialog(3, 0)); }},
                      CloseCase{"Save clicked", [](auto& s) { s.PushClick(ShellHarness::InDialog(29, 11)); }},
                      CloseCase{"Alt-S", [](auto& s) { s.PushKey(tui::AltCode('S')); }},
                      CloseCase{"Tab to Save, Enter", [](auto& s) {
                                  s.PushKey(tui::kKbTab);
                                  s.PushKey(tui::kKbEnter);
                                }}));

TEST_F(ShellHarness, FortyCharacterPathFitsItsNarrowerLine) {
  const std::string forty = "C:\\A_VERY_LONG_DIRECTORY_NAME\\FOR\\BOARDS\\";
  ASSERT_EQ(forty.size(), 41u);
  const std::string path = forty.substr(0, 40);
  std::string shown;
  screen.Push(tui::Event::Command(quorvane::CommandConfigure));
  screen.PushText(path + "XYZ");  // the three past the maximum are refused
  screen.PushStep([&] { shown = Row(kDialogY + 3); });
  screen.PushKey(tui::kKbEsc);
  shell.Run();
  EXPECT_EQ(settings.BoardsPath.view(), path);
  // Scrolled: the left arrow, then the last 34 characters.
  EXPECT_NE(shown.find("\u25C4" + path.substr(6)), std::string::npos) << shown;
}

TEST_F(ShellHarness, ClickingALabelFocusesItsLine) {
  screen.Push(tui::Event::Command(quorvane::CommandConfigure));
  screen.PushClick(InDialog(5, 6));  // "Path to .MSG TOP 10 File:"
  screen.PushText("X");
  screen.PushClick(InDialog(33, 7));  // the days line itself
  screen.PushKey(tui::kKbEnd);
  screen.PushText("1");
  screen.PushKey(tui::kKbEsc);
  shell.Run();
  EXPECT_EQ(settings.MsgListPath.view(), "X");
  EXPECT_EQ(settings.NewFileDays, 1);  // "01"
}

TEST_F(ShellHarness, ConfigureThenGoSeesTheSavedValues) {
  std::string seen;
  quorvane::ListShell own(screen, settings, [&] { seen = settings.BoardsPath.str(); });
  own.Init();
  screen.Push(tui::Event::Command(quorvane::CommandConfigure));
  screen.PushText("D:\\NEW\\");
  screen.PushKey(tui::kKbEsc);
  screen.Push(tui::Event::Command(quorvane::CommandGo));
  own.Run();
  EXPECT_EQ(seen, "D:\\NEW\\");
}

}  // namespace
