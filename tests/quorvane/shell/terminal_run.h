// The fixture of the terminal tests: the built quorvane in a private tmux
// server, started in a scratch directory with its terminal modes noted
// before and after, and what it leaves behind read back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/record_layout.h"
#include "fixtures/quorvane/installation.h"
#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "quorvane/core/list_settings.h"
#include "tests/quorvane/shell/tmux_session.h"
#include "tests/support/run_program.h"
#include "tests/support/text_lines.h"

namespace shelltest {

class TerminalRun : public ::testing::Test {
 protected:
  fixtures::ScratchDir dir;
  TmuxSession tmux;

  fixtures::HostLayout Layout(const std::filesystem::path& at) const { return {at, at / "C"}; }

  // quorvane in `at`, the terminal modes noted before and after, and its
  // exit code written when it ends.
  void StartProgram(const std::filesystem::path& at, const std::string& prefix = "", int width = 80, int height = 25) {
    const std::string bin = ShellQuote(testsupport::BuiltProgram("quorvane").string());
    tmux.Start(at,
               "stty -g > stty.before; DOSDRIVE_C=" + ShellQuote((at / "C").string()) + " " + prefix + " " + bin +
                   " 2> stderr.txt; echo $? > exit.code; stty -g > stty.after; exec sleep 600",
               width, height);
  }
  void StartProgram() { StartProgram(dir.path()); }

  int ExitCode(const std::filesystem::path& at) {
    const std::string line = shelltest::WaitForLine(at / "exit.code");
    return line.empty() ? -1 : std::stoi(line);
  }
  int ExitCode() { return ExitCode(dir.path()); }
  bool ModesRestored(const std::filesystem::path& at) {
    const std::string before = fixtures::ReadFile(at / "stty.before");
    return !before.empty() && before == shelltest::WaitForLine(at / "stty.after") + "\n";
  }
  bool ModesRestored() { return ModesRestored(dir.path()); }
  quorvane::ListSettings SavedSettings() {
    const std::string bytes = fixtures::ReadFile(dir / "FList.cnf");
    EXPECT_EQ(bytes.size(), 210u);
    quorvane::ListSettings s;
    common::Decode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), s);
    return s;
  }
  // The modes the menu screen sets, whatever TERM says: button presses
  // reported in the SGR form, nothing more of the mouse. The cursor,
  // keypad and alternate screen follow the terminal's description.
  static PaneModes MenuScreenModes(bool hides_cursor, bool keypad, bool alternate_screen) {
    PaneModes m;
    m.mouse_standard = m.mouse_any = m.mouse_sgr = true;
    m.cursor_shown = !hides_cursor;
    m.keypad = m.keypad_cursor = keypad;
    m.alternate_screen = alternate_screen;
    return m;
  }
  // After the program, however it ended, the pane is as it was.
  void ExpectModesGivenBack() { EXPECT_EQ(tmux.WaitForModes(kPlainTerminal), kPlainTerminal); }
  void ExpectMenuGone() {
    const std::string screen = tmux.Screen();
    EXPECT_EQ(screen.find("Configure"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("\u2591"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("F10 Menu"), std::string::npos) << screen;  // the status line
  }
};

using testsupport::Lines;

}  // namespace shelltest
