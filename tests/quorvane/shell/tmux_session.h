// A real terminal for end-to-end runs: a private tmux server with one 80x25
// window running a shell command, driven by key names and read back as the
// text on its screen.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace shelltest {

// What the pane's terminal is set to, as tmux itself keeps it: the modes a
// full-screen program asks for and must give back.
struct PaneModes {
  bool mouse_standard = false;  // button presses reported (1000)
  bool mouse_button = false;    // and motion with a button held (1002)
  bool mouse_any = false;       // any mouse reporting at all
  bool mouse_sgr = false;       // in the SGR form (1006)
  bool cursor_shown = true;
  bool keypad = false;         // keypad transmit (application keypad)
  bool keypad_cursor = false;  // application cursor keys
  bool alternate_screen = false;
  bool operator==(const PaneModes&) const = default;
};
// The modes of a terminal no program has changed.
inline constexpr PaneModes kPlainTerminal{};
std::string Describe(const PaneModes& modes);
inline void PrintTo(const PaneModes& modes, std::ostream* os) { *os << Describe(modes); }

class TmuxSession {
 public:
  TmuxSession();
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Runs `command` with sh in `cwd`, in a UTF-8 locale.
  void Start(const std::filesystem::path& cwd, const std::string& command, int width = 80, int height = 25);
  // tmux key names: "F10", "Enter", "Escape", "M-x", "Tab", or text.
  void Keys(const std::vector<std::string>& keys);
  // All in one go, arriving together as fast typing or a paste would.
  void Burst(const std::vector<std::string>& keys);
  void Text(const std::string& literal);
  // Raw bytes in hex ("1b 5b 34 7e"), as a terminal sends them, then a pause.
  void Bytes(const std::string& hex, int pause_ms = 60);
  // A left click at a 0-based cell, as an xterm reports it, typed into the
  // pane: it arrives whatever mouse mode the pane is in.
  void Click(int x, int y);
  // A client attached to the session from a terminal of its own (a second
  // tmux server's pane), with tmux's mouse handling on, so that a click can
  // come the way a person's does.
  void AttachMouseClient();
  // A left click at a 0-based cell of that client's terminal: tmux decodes
  // it and passes it on to the pane only in the form the program there has
  // asked for, and not at all if it has asked for none.
  void ClientClick(int x, int y);
  PaneModes Modes();
  // Polls the modes until they are `expected` or a generous limit passes;
  // the last ones read.
  PaneModes WaitForModes(const PaneModes& expected);
  void Resize(int width, int height);
  std::string Screen();
  // The same with the colour and attribute sequences tmux keeps.
  std::string ScreenWithColours();
  // That too with every cell of each row, the blanks at its end kept.
  std::string AllCellsWithColours();
  // Polls the screen until `text` shows (true) or a generous limit passes.
  bool WaitFor(const std::string& text);
  bool WaitUntilGone(const std::string& text);
  // The pid of the command's first child process (the program under test).
  int ChildPid();

 private:
  std::string Tmux(const std::string& args);
  std::string ClientTmux(const std::string& args);
  std::string socket_;
  // The server whose pane holds the attached client; empty without one.
  std::string client_socket_;
};

// Single-quoted for sh.
std::string ShellQuote(const std::string& s);
// Waits until `file` exists and has a line in it; its text, or "" on timeout.
std::string WaitForLine(const std::filesystem::path& file);

}  // namespace shelltest
