// A real terminal for end-to-end runs: a private tmux server with one 80x25
// window running a shell command, driven by key names and read back as the
// text on its screen.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace shelltest {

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
  // A left click at a 0-based cell, as an xterm reports it.
  void Click(int x, int y);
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
  std::string socket_;
};

// Single-quoted for sh.
std::string ShellQuote(const std::string& s);
// Waits until `file` exists and has a line in it; its text, or "" on timeout.
std::string WaitForLine(const std::filesystem::path& file);

}  // namespace shelltest
