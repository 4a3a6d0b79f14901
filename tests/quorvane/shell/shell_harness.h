// The menu screen on the headless back end, in a scratch directory, with
// Go counted instead of generating (unless a test asks for the real one).
#pragma once

#include <gtest/gtest.h>

#include "fixtures/support/file_bytes.h"
#include "fixtures/support/scratch_dir.h"
#include "quorvane/core/list_settings.h"
#include "quorvane/shell/list_shell.h"
#include "tui/backend/headless_backend.h"

namespace shelltest {

class ShellHarness : public ::testing::Test {
 protected:
  fixtures::ScratchDir dir;
  tui::HeadlessBackend screen{80, 25};
  int go_count = 0;
  quorvane::ListSettings settings;  // the program's, which Configure changes
  quorvane::ListShell shell{screen, settings, [this] { ++go_count; }};

  void SetUp() override { shell.Init(); }

  std::string Row(int y) const { return screen.Screen().RowText(y); }
  std::string FileBytes() const { return fixtures::ReadFile(dir / "FList.cnf"); }

  // The screen positions of the configuration dialog's parts, 80x25.
 public:
  static constexpr int kDialogX = 9, kDialogY = 1 + 4;
  static tui::Point InDialog(int x, int y) { return {kDialogX + x, kDialogY + y}; }
};

}  // namespace shelltest
