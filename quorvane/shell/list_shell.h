// The menu screen: the application object with Quorvane's menu bar, status
// line and commands.
#pragma once

#include <functional>

#include "quorvane/core/export_files.h"
#include "quorvane/core/list_settings.h"
#include "tui/application.h"

namespace quorvane {

class ListShell : public tui::Application {
 public:
  // Configure shows and changes `settings`, which the shell's owner keeps.
  // `generate` is what Go performs: GenerateLists of the three lists as
  // `settings` then name them, unless a test or a benchmark puts something
  // in its place.
  ListShell(tui::Backend& backend, ListSettings& settings, std::function<void()> generate = {});
  // Go writes the lists and `exports`.
  ListShell(tui::Backend& backend, ListSettings& settings, const ExportFiles& exports);

  std::unique_ptr<tui::MenuBar> InitMenuBar(tui::Rect r) override;
  std::unique_ptr<tui::StatusLine> InitStatusLine(tui::Rect r) override;
  // The framework's handling first (quit ends the loop there), then About,
  // Configure and Go, each marked handled once it has finished. After Go the
  // status line tells which files were written and when, after Configure
  // that FList.cnf was saved and in which folder, until the next command.
  void HandleEvent(tui::Event& event) override;

 private:
  ListSettings& settings_;
  std::function<void()> generate_;
  bool reported_ = false;  // the status line tells what Go or Configure did
  int exports_ = 0;        // how many exports Go writes, for the status line
};

}  // namespace quorvane
