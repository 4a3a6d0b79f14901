#include "tests/quorvane/shell/tmux_session.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace shelltest {
namespace {

// How long a step may take before the run counts as stuck; a healthy one
// takes a fraction of this.
constexpr auto kPatience = std::chrono::seconds(10);
constexpr auto kPoll = std::chrono::milliseconds(20);

std::string Run(const std::string& command) {
  std::string out;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) throw std::runtime_error("cannot run " + command);
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  ::pclose(p);
  return out;
}

std::string Hex(int byte) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02x", byte & 0xFF);
  return buf;
}

}  // namespace

std::string ShellQuote(const std::string& s) {
  std::string out = "'";
  for (const char c : s) {
    if (c == '\'') out += "'\\''";
    else out += c;
  }
  return out + "'";
}

TmuxSession::TmuxSession() {
  static int counter = 0;
  socket_ = "bbs-shell-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

std::string Describe(const PaneModes& m) {
  std::string out;
  const auto flag = [&](const char* name, bool on) {
    out += std::string(out.empty() ? "" : " ") + name + (on ? "=on" : "=off");
  };
  flag("mouse_standard", m.mouse_standard);
  flag("mouse_button", m.mouse_button);
  flag("mouse_any", m.mouse_any);
  flag("mouse_sgr", m.mouse_sgr);
  flag("cursor", m.cursor_shown);
  flag("keypad", m.keypad);
  flag("keypad_cursor", m.keypad_cursor);
  flag("alternate_screen", m.alternate_screen);
  return out;
}

TmuxSession::~TmuxSession() {
  // The client's server first, so the client detaches rather than sees its
  // server vanish. A destructor must not throw (it may run while a test's
  // exception unwinds): a server that cannot be reached is left as it is.
  try {
    if (!client_socket_.empty()) ClientTmux("kill-server");
    Tmux("kill-server");
  } catch (...) {
  }
}

std::string TmuxSession::Tmux(const std::string& args) {
  return Run("LC_ALL=C.UTF-8 tmux -u -L " + socket_ + " -f /dev/null " + args + " 2>/dev/null");
}

std::string TmuxSession::ClientTmux(const std::string& args) {
  return Run("LC_ALL=C.UTF-8 tmux -u -L " + client_socket_ + " -f /dev/null " + args + " 2>/dev/null");
}

void TmuxSession::Start(const std::filesystem::path& cwd, const std::string& command, int width, int height) {
  const std::string inner = "env LC_ALL=C.UTF-8 sh -c " + ShellQuote(command);
  Tmux("new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) + " -c " +
       ShellQuote(cwd.string()) + " " + ShellQuote(inner));
}

void TmuxSession::Keys(const std::vector<std::string>& keys) {
  for (const auto& k : keys) {
    Tmux("send-keys " + ShellQuote(k));
    // One key at a time, as typed. A key that follows Esc within the
    // program's Esc delay (0.1 s) is Alt with it, so after Esc a person's
    // pause is left.
    std::this_thread::sleep_for(std::chrono::milliseconds(k == "Escape" ? 300 : 60));
  }
}

void TmuxSession::Burst(const std::vector<std::string>& keys) {
  std::string args = "send-keys";
  for (const auto& k : keys) args += " " + ShellQuote(k);
  Tmux(args);
}

void TmuxSession::Text(const std::string& literal) {
  Tmux("send-keys -l " + ShellQuote(literal));
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
}

void TmuxSession::Bytes(const std::string& hex, int pause_ms) {
  Tmux("send-keys -H " + hex);
  std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
}

void TmuxSession::Click(int x, int y) {
  // ESC [ M, then button+32 (0 press, 3 release), column+33, row+33.
  for (const int button : {0, 3}) {
    Tmux("send-keys -H 1b 5b 4d " + Hex(32 + button) + " " + Hex(33 + x) + " " + Hex(33 + y));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
}

void TmuxSession::AttachMouseClient() {
  // No status line, so the client's terminal and the pane are the same
  // size and a cell of the one is the same cell of the other.
  Tmux("set-option -g status off");
  Tmux("set-option -g mouse on");
  client_socket_ = socket_ + "-client";
  const std::string size = Tmux("display-message -p '#{window_width} #{window_height}'");
  int width = 80, height = 25;
  std::sscanf(size.c_str(), "%d %d", &width, &height);
  const std::string attach = "env -u TMUX LC_ALL=C.UTF-8 tmux -u -L " + socket_ + " -f /dev/null attach-session";
  ClientTmux("new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) + " " + ShellQuote(attach));
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < end &&
         std::atoi(Tmux("display-message -p '#{session_attached}'").c_str()) < 1)
    std::this_thread::sleep_for(kPoll);
}

void TmuxSession::ClientClick(int x, int y) {
  // What the client's terminal sends for a press and a release, in the SGR
  // form (1-based column and row) that tmux asks its terminal for.
  const std::string at = std::to_string(x + 1) + ";" + std::to_string(y + 1);
  for (const char end : {'M', 'm'}) {
    ClientTmux("send-keys -l " + ShellQuote("\x1b[<0;" + at + end));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
}

PaneModes TmuxSession::Modes() {
  const std::string flags =
      Tmux("display-message -p '#{mouse_standard_flag}#{mouse_button_flag}#{mouse_any_flag}#{mouse_sgr_flag}"
           "#{cursor_flag}#{keypad_flag}#{keypad_cursor_flag}#{alternate_on}'");
  const auto on = [&](std::size_t i) { return i < flags.size() && flags[i] == '1'; };
  return {on(0), on(1), on(2), on(3), on(4), on(5), on(6), on(7)};
}

PaneModes TmuxSession::WaitForModes(const PaneModes& expected) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  PaneModes now = Modes();
  while (!(now == expected) && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(kPoll);
    now = Modes();
  }
  return now;
}

void TmuxSession::Resize(int width, int height) {
  Tmux("resize-window -x " + std::to_string(width) + " -y " + std::to_string(height));
}

std::string TmuxSession::Screen() { return Tmux("capture-pane -p"); }

std::string TmuxSession::ScreenWithColours() { return Tmux("capture-pane -p -e"); }

std::string TmuxSession::AllCellsWithColours() { return Tmux("capture-pane -p -e -N"); }

bool TmuxSession::WaitFor(const std::string& text) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < end) {
    if (Screen().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(kPoll);
  }
  return false;
}

bool TmuxSession::WaitUntilGone(const std::string& text) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < end) {
    if (Screen().find(text) == std::string::npos) return true;
    std::this_thread::sleep_for(kPoll);
  }
  return false;
}

int TmuxSession::ChildPid() {
  const std::string shell_pid = Tmux("display-message -p '#{pane_pid}'");
  const int pid = std::atoi(shell_pid.c_str());
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  int child = 0;
  children >> child;
  return child;
}

std::string WaitForLine(const std::filesystem::path& file) {
  const auto end = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in(file);
    std::string line;
    if (in && std::getline(in, line) && in.good()) return line;
    std::this_thread::sleep_for(kPoll);
  }
  return "";
}

}  // namespace shelltest
