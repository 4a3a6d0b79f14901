#include "platform/keyboard.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <string>

namespace {

// Lines from a pipe: one at a time, nothing of the next one taken.
TEST(Keyboard, ReadsOneLineAtATimeFromAPipe) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  const std::string input = "d:\\mail\\fd\r\nc:\\bbs\n" + std::string(300, 'x') + "\nlast";
  ASSERT_EQ(::write(p[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(p[1]);
  EXPECT_EQ(platform::ReadLineFrom(p[0], 255), "d:\\mail\\fd");
  EXPECT_EQ(platform::ReadLineFrom(p[0], 255), "c:\\bbs");
  EXPECT_EQ(platform::ReadLineFrom(p[0], 255), std::string(255, 'x'));
  EXPECT_EQ(platform::ReadLineFrom(p[0], 255), "last");
  EXPECT_EQ(platform::ReadLineFrom(p[0], 255), "");
  ::close(p[0]);
}

// On a terminal the terminal edits the line: a backspace takes back the
// character before it, and what is typed is echoed.
TEST(Keyboard, OnATerminalBackspaceEditsTheLine) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios t{};
  ASSERT_EQ(::tcgetattr(slave, &t), 0);
  t.c_lflag |= ICANON | ECHO | ECHOE;
  t.c_cc[VERASE] = 0x7F;
  ASSERT_EQ(::tcsetattr(slave, TCSANOW, &t), 0);
  const std::string typed = "c:\\fdx\x7f\\\n";
  ASSERT_EQ(::write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  EXPECT_EQ(platform::ReadLineFrom(slave, 255), "c:\\fd\\");
  char echo[64];
  const ssize_t n = ::read(master, echo, sizeof echo);
  ASSERT_GT(n, 0);
  EXPECT_EQ(std::string(echo, static_cast<std::size_t>(n)).substr(0, 6), "c:\\fdx");
  ::close(master);
  ::close(slave);
}

}  // namespace
