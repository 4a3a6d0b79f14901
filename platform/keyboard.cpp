#include "platform/keyboard.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {

std::string ReadLineFrom(int fd, std::size_t max_chars) {
  std::string line;
  // One byte at a time, so nothing past this line is taken from the input:
  // the next prompt reads the next line.
  for (;;) {
    char c;
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0 || c == '\n') break;
    if (c == '\r') continue;  // of a CR LF line end
    if (line.size() < max_chars) line += c;
  }
  return line;
}

std::string ReadKeyboardLine(std::size_t max_chars) {
  std::fflush(stdout);
  termios saved{};
  const bool terminal = ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios editing = saved;
    editing.c_lflag |= ICANON | ECHO | ECHOE;
    editing.c_iflag |= ICRNL;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &editing);
  }
  std::string line = ReadLineFrom(STDIN_FILENO, max_chars);
  if (terminal) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return line;
}

}  // namespace platform
