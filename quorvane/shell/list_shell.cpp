#include "quorvane/shell/list_shell.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "platform/clock.h"
#include "quorvane/core/generate_lists.h"
#include "quorvane/core/product_line.h"
#include "quorvane/shell/about_box.h"
#include "quorvane/shell/config_dialog.h"
#include "quorvane/shell/shell_commands.h"
#include "tui/keys.h"

namespace quorvane {
namespace {
constexpr char kSystemMenu[] = "\xF0";  // CP437 240, three bars
std::string StatusText() { return std::string(kProductLine) + "  \xB3  ~F10~ Menu  ~Alt-X~ Quit"; }

// Go gives no sign while it writes; afterwards the status line says what it
// did, so a sysop at the menu screen knows the lists are fresh.
std::string GoDoneText(int exports) {
  const platform::DosTime t = platform::GetDateTime().time;
  char what[48] = "FList.txt, TOP10.MSG, TOP10.CLR";
  if (exports > 0) std::snprintf(what, sizeof what, "The lists and %d export%s", exports, exports == 1 ? "" : "s");
  char text[112];
  std::snprintf(text, sizeof text, "%s written at %02u:%02u:%02u  \xB3  ~F10~ Menu  ~Alt-X~ Quit", what, t.hour,
                t.minute, t.second);
  return text;
}

// Saving the settings gives no sign either: the status line says what was
// saved where. The folder is the host's (the current directory, where
// FList.cnf lives), its tail kept where it is too long for the line, and
// shown in plain ASCII (a "~" would mark a hot letter there).
std::string SavedText() {
  constexpr std::size_t kRoom = 24;
  char cwd[PATH_MAX];
  std::string folder = ::getcwd(cwd, sizeof cwd) != nullptr ? cwd : "the current directory";
  if (folder.size() > kRoom) folder = "..." + folder.substr(folder.size() - (kRoom - 3));
  for (char& c : folder)
    if (c < 0x20 || c > 0x7E || c == '~') c = '?';
  const platform::DosTime t = platform::GetDateTime().time;
  char when[16];
  std::snprintf(when, sizeof when, "%02u:%02u:%02u", t.hour, t.minute, t.second);
  return "FList.cnf saved in " + folder + " at " + when + "  \xB3  ~F10~ Menu  ~Alt-X~ Quit";
}

int CountOf(const ExportFiles& e) {
  return static_cast<int>(!e.html.empty()) + static_cast<int>(!e.json.empty()) + static_cast<int>(!e.utf8_text.empty());
}
}  // namespace

ListShell::ListShell(tui::Backend& backend, ListSettings& settings, std::function<void()> generate)
    : ListShell(backend, settings, ExportFiles{}) {
  if (generate) generate_ = std::move(generate);
}

// Go reads the settings as they are then: Configure may have changed them.
ListShell::ListShell(tui::Backend& backend, ListSettings& settings, const ExportFiles& exports)
    : Application(backend),
      settings_(settings),
      generate_([this, exports] { GenerateLists(settings_, exports); }),
      exports_(CountOf(exports)) {}

std::unique_ptr<tui::MenuBar> ListShell::InitMenuBar(tui::Rect r) {
  r.b.y = r.a.y + 1;
  using tui::MenuItem;
  tui::Menu menu = {
      MenuItem::Submenu(kSystemMenu,
                        {MenuItem::Item("~A~bout Quorvane", CommandAbout, tui::kKbNoKey), MenuItem::Separator(),
                         MenuItem::Item("~Q~uit to DOS", CommandQuit, tui::kKbAltX, "Alt-X")}),
      MenuItem::Item("~C~onfigure", CommandConfigure, tui::kKbNoKey),
      MenuItem::Item("~G~o", CommandGo, tui::kKbNoKey),
  };
  return std::make_unique<tui::MenuBar>(r, std::move(menu));
}

std::unique_ptr<tui::StatusLine> ListShell::InitStatusLine(tui::Rect r) {
  r.a.y = r.b.y - 1;
  std::vector<tui::StatusItem> items = {{StatusText(), tui::kKbNoKey, 0}};
  for (auto& key : tui::StandardStatusKeys()) items.push_back(key);
  return std::make_unique<tui::StatusLine>(r, std::vector<tui::StatusDef>{{0, 0xFFFF, std::move(items)}});
}

void ListShell::HandleEvent(tui::Event& event) {
  // What the last Go or save did stands until the next command.
  if (event.kind == tui::kEvCommand && reported_) {
    if (TheStatusLine()) TheStatusLine()->SetItemText(0, 0, StatusText());
    reported_ = false;
  }
  Application::HandleEvent(event);
  if (event.kind != tui::kEvCommand) return;
  switch (event.command) {
    case CommandAbout:
      AboutBox(*this);
      ClearEvent(event);
      break;
    case CommandConfigure:
      ConfigDialog(*this, settings_);
      if (TheStatusLine()) {
        TheStatusLine()->SetItemText(0, 0, SavedText());
        reported_ = true;
      }
      ClearEvent(event);
      break;
    case CommandGo:
      // The screen stays as it is until the generation returns.
      generate_();
      if (TheStatusLine()) {
        TheStatusLine()->SetItemText(0, 0, GoDoneText(exports_));
        reported_ = true;
      }
      ClearEvent(event);
      break;
    default: break;
  }
}

}  // namespace quorvane
