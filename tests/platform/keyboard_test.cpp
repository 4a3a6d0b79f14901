#include "platform/keyboard.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

namespace {

// A pseudo-terminal left key by key without echo, as EditLineOnTerminal
// finds it once the first key is read: the test's bytes reach the editor
// untouched by the terminal's own line editing.
struct KeyTerminal {
  int master = -1, slave = -1;
  KeyTerminal() {
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return;
    termios t{};
    ::tcgetattr(slave, &t);
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    // CR kept as CR: typed before the editor runs, it must not meet the
    // terminal's own CR-to-LF translation either.
    t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
    t.c_iflag |= IUTF8;
    t.c_cc[VERASE] = 0x7F;
    t.c_cc[VKILL] = 0x15;
    t.c_cc[VEOF] = 0x04;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(slave, TCSANOW, &t);
  }
  ~KeyTerminal() {
    ::close(master);
    ::close(slave);
  }
  void Type(const std::string& keys) const {
    ASSERT_EQ(::write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }
  // What the editor echoed (already there: it wrote it before returning).
  std::string Shown() const {
    std::string shown;
    pollfd p{master, POLLIN, 0};
    char buf[512];
    while (::poll(&p, 1, 0) == 1 && (p.revents & POLLIN)) {
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      shown.append(buf, static_cast<std::size_t>(n));
    }
    return shown;
  }
};

struct KeysCase {
  const char* what;
  std::string typed;
  std::string line;
  std::string shown;  // the echo, the terminal's CR LF at the end included
};

class TypedLine : public ::testing::TestWithParam<KeysCase> {};

TEST_P(TypedLine, KeysEditTheLineAndSequencesDoNothing) {
  const KeysCase& c = GetParam();
  KeyTerminal term;
  ASSERT_GE(term.slave, 0) << "no pseudo-terminal";
  termios before{};
  ASSERT_EQ(::tcgetattr(term.slave, &before), 0);
  term.Type(c.typed);
  EXPECT_EQ(platform::EditLineOnTerminal(term.slave, 255), c.line);
  EXPECT_EQ(term.Shown(), c.shown);
  termios after{};
  ASSERT_EQ(::tcgetattr(term.slave, &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag) << "the terminal's own settings are back";
  EXPECT_EQ(after.c_iflag, before.c_iflag);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, TypedLine,
    ::testing::Values(
        KeysCase{"arrows", "c:\\fd\x1b[D\x1b[C\x1b[A\x1b[B\\\r", "c:\\fd\\", "c:\\fd\\\r\n"},
        KeysCase{"function_keys", "\x1bOPa\x1b[15~b\x1b[24~\x1b[[Ac\r", "abc", "abc\r\n"},
        KeysCase{"home_end_delete", "\x1b[1~x\x1b[4~\x1b[3~\x1b[H\x1b[F\n", "x", "x\r\n"},
        KeysCase{"ctrl_and_alt_arrows", "d:\x1b[1;5D\x1b\x1b[D\x1b[1;3C\\\r", "d:\\", "d:\\\r\n"},
        KeysCase{"alt_letter", "a\x1bxb\r", "ab", "ab\r\n"},
        KeysCase{"esc_then_enter_ends_the_line", "ab\x1b\r", "ab", "ab\r\n"},
        KeysCase{"backspace", "c:\\fdx\x7f\x08\\\r", "c:\\f\\", "c:\\fdx\b \b\b \b\\\r\n"},
        KeysCase{"backspace_past_the_start", "\x7f" "a\r", "a", "a\r\n"},
        KeysCase{"backspace_takes_a_whole_utf8_character", "caf\xC3\xA9\x7f" "e\r", "cafe",
                 "caf\xC3\xA9\b \be\r\n"},
        KeysCase{"kill_key", "wrong\x15right\r", "right", "wrong\b \b\b \b\b \b\b \b\b \bright\r\n"},
        KeysCase{"other_control_keys_ignored", "a\tb\x01" "c\r", "abc", "abc\r\n"},
        KeysCase{"end_of_file_key", "ab\x04", "ab", "ab\r\n"},
        KeysCase{"cp437_letters_kept", "c:\\caf\x82\r", "c:\\caf\x82", "c:\\caf\x82\r\n"}),
    [](const auto& p) { return std::string(p.param.what); });
// clang-format on

TEST(Keyboard, OnATerminalALongLineKeepsAndShowsItsFirstCharacters) {
  KeyTerminal term;
  ASSERT_GE(term.slave, 0) << "no pseudo-terminal";
  term.Type(std::string(300, 'x') + "\r");
  EXPECT_EQ(platform::EditLineOnTerminal(term.slave, 255), std::string(255, 'x'));
  EXPECT_EQ(term.Shown(), std::string(255, 'x') + "\r\n");
}

// Only the current line is taken: the next prompt reads the next one.
TEST(Keyboard, OnATerminalTheNextLineIsLeftForTheNextPrompt) {
  KeyTerminal term;
  ASSERT_GE(term.slave, 0) << "no pseudo-terminal";
  term.Type("d:\\fd\x1b[D\rd:\\bbs\r");
  EXPECT_EQ(platform::EditLineOnTerminal(term.slave, 255), "d:\\fd");
  EXPECT_EQ(platform::EditLineOnTerminal(term.slave, 255), "d:\\bbs");
}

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

// Keys a script captured from a terminal: their sequences are not stored.
TEST(Keyboard, FromAPipeKeySequencesAreDropped) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  const std::string input = "d:\\fd\x1b[D\x1bOP\\\r\nc:\\bbs\x1b[15~\n";
  ASSERT_EQ(::write(p[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(p[1]);
  EXPECT_EQ(platform::ReadLineFrom(p[0], 255), "d:\\fd\\");
  EXPECT_EQ(platform::ReadLineFrom(p[0], 255), "c:\\bbs");
  ::close(p[0]);
}

// Every family of key sequences, cut short or whole, followed by each line
// end, on both readers: the line end still ends the line and the next line
// is read whole. The byte after Esc O and after Esc [ [ is no part of the
// key when it is a line end.
struct SequenceFamily {
  const char* what;
  std::string keys;
};
struct LineEnd {
  const char* what;
  std::string bytes;
};
enum class Reader { Terminal, Pipe };

class SequenceThenLineEnd : public ::testing::TestWithParam<std::tuple<SequenceFamily, LineEnd, Reader>> {};

TEST_P(SequenceThenLineEnd, EndsTheLine) {
  const auto& [family, end, reader] = GetParam();
  const std::string input = "a" + family.keys + end.bytes + "b" + end.bytes + "c\n";
  std::vector<std::string> lines;
  if (reader == Reader::Terminal) {
    KeyTerminal term;
    ASSERT_GE(term.slave, 0) << "no pseudo-terminal";
    term.Type(input + "\r\r\r");  // so that a line end taken wrongly cannot leave the editor waiting
    for (int i = 0; i < 3; ++i) lines.push_back(platform::EditLineOnTerminal(term.slave, 255));
  } else {
    int p[2];
    ASSERT_EQ(::pipe(p), 0);
    ASSERT_EQ(::write(p[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    ::close(p[1]);
    for (int i = 0; i < 3; ++i) lines.push_back(platform::ReadLineFrom(p[0], 255));
    EXPECT_EQ(platform::ReadLineFrom(p[0], 255), "") << "nothing is left";
    ::close(p[0]);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c"}));
}

INSTANTIATE_TEST_SUITE_P(
    Families, SequenceThenLineEnd,
    ::testing::Combine(::testing::Values(SequenceFamily{"csi", "\x1b[A"}, SequenceFamily{"csi_cut_short", "\x1b[1;5"},
                                         SequenceFamily{"csi_open", "\x1b["}, SequenceFamily{"ss3", "\x1bOP"},
                                         SequenceFamily{"ss3_cut_short", "\x1bO"},
                                         SequenceFamily{"linux_console", "\x1b[[A"},
                                         SequenceFamily{"linux_console_cut_short", "\x1b[["},
                                         SequenceFamily{"esc_alone", "\x1b"}, SequenceFamily{"alt_esc", "\x1b\x1b"},
                                         SequenceFamily{"alt_letter", "\x1bx"}),
                       ::testing::Values(LineEnd{"cr", "\r"}, LineEnd{"lf", "\n"}, LineEnd{"crlf", "\r\n"}),
                       ::testing::Values(Reader::Terminal, Reader::Pipe)),
    [](const auto& p) {
      return std::string(std::get<0>(p.param).what) + "_then_" + std::get<1>(p.param).what +
             (std::get<2>(p.param) == Reader::Terminal ? "_on_a_terminal" : "_from_a_pipe");
    });

// From a pipe as on a terminal: control bytes are not kept, Backspace takes
// back a character, and a line that does not fit says so.
TEST(Keyboard, FromAPipeControlBytesAreDroppedAndACutLineIsTold) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  const std::string input = "a\tb\x01"
                            "c\x7f\x08"
                            "d\n" +
                            std::string(300, 'x') + "\nshort\n";
  ASSERT_EQ(::write(p[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
  ::close(p[1]);
  bool cut = true;
  EXPECT_EQ(platform::ReadLineFrom(p[0], 255, &cut), "ad");
  EXPECT_FALSE(cut);
  EXPECT_EQ(platform::ReadLineFrom(p[0], 255, &cut), std::string(255, 'x'));
  EXPECT_TRUE(cut);
  EXPECT_EQ(platform::ReadLineFrom(p[0], 255, &cut), "short");
  EXPECT_FALSE(cut);
  ::close(p[0]);
}

// An input that never ends its line is read only so far, and the line is cut.
TEST(Keyboard, ALineThatNeverEndsIsNotReadForEver) {
  const int zero = ::open("/dev/zero", O_RDONLY);
  ASSERT_GE(zero, 0);
  bool cut = false;
  EXPECT_EQ(platform::ReadLineFrom(zero, 255, &cut), "");
  EXPECT_TRUE(cut);
  ::close(zero);
}

// Sequences that never end, from a file: neither taken whole as one key nor
// followed deeper and deeper.
int FileOf(const std::string& bytes) {
  std::FILE* file = std::tmpfile();
  if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) return -1;
  std::fflush(file);
  const int fd = ::dup(::fileno(file));
  std::fclose(file);
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

TEST(Keyboard, ASequenceThatNeverEndsIsTypedTextPastTheLongestKey) {
  const int fd = FileOf("\x1b[" + std::string(50000, '1') + "\nnext\n");
  ASSERT_GE(fd, 0);
  bool cut = false;
  EXPECT_EQ(platform::ReadLineFrom(fd, 255, &cut), std::string(255, '1'));
  EXPECT_TRUE(cut);
  EXPECT_EQ(platform::ReadLineFrom(fd, 255), "next");
  ::close(fd);
}

TEST(Keyboard, ARunOfEscapesIsNotFollowedDeeper) {
  const int fd = FileOf(std::string(2000000, '\x1b') + "\n");
  ASSERT_GE(fd, 0);
  bool cut = false;
  EXPECT_EQ(platform::ReadLineFrom(fd, 255, &cut), "");
  EXPECT_TRUE(cut) << "a line that does not end within its bound";
  ::close(fd);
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
