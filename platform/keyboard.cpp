#include "platform/keyboard.h"

#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <utility>

namespace platform {
namespace {

constexpr char kEsc = '\x1b';
// The bytes of one key's sequence arrive together; an Esc with nothing after
// it for this long was the Esc key alone.
constexpr int kSequenceWaitMs = 50;
// Bytes of a line past what it keeps that are still read to find its end.
constexpr std::size_t kMostBytesPastALine = 64 * 1024;

// One byte at a time, so nothing past the current line is taken from the
// input (the next prompt reads the next line), with one byte of push-back.
class ByteInput {
 public:
  ByteInput(int fd, bool terminal) : fd_(fd), terminal_(terminal) {}

  // Nothing at the end of the input, or when a sequence byte did not come.
  std::optional<unsigned char> Next(bool within_sequence = false) {
    if (pushed_) return std::exchange(pushed_, std::nullopt);
    if (within_sequence && terminal_) {
      pollfd p{fd_, POLLIN, 0};
      int ready;
      while ((ready = ::poll(&p, 1, kSequenceWaitMs)) < 0 && errno == EINTR) {
      }
      if (ready <= 0) return std::nullopt;
    }
    for (;;) {
      char c;
      const ssize_t got = ::read(fd_, &c, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return std::nullopt;
      return static_cast<unsigned char>(c);
    }
  }
  void PushBack(unsigned char c) { pushed_ = c; }

 private:
  int fd_;
  bool terminal_;
  std::optional<unsigned char> pushed_;
};

// A byte that ends a key's sequence: a line end or other control byte there
// is no part of the key, so it is handed back for the line (Esc then Enter
// still ends it).
void TakeSequenceByte(ByteInput& in) {
  const auto b = in.Next(true);
  if (b && (*b < 0x20 || *b == 0x7F)) in.PushBack(*b);
}

// After an Esc: the rest of the key's sequence is read and dropped. Arrow,
// Home, Del and function keys send CSI (Esc [ parameters final) or SS3
// (Esc O letter); the Linux console's F1 to F5 send Esc [ [ letter; Alt with
// a key sends Esc and the key. A line end or other control byte that follows
// is kept for the line, so Esc then Enter still ends it.
void SkipEscapeSequence(ByteInput& in, bool after_alt = false) {
  const auto first = in.Next(true);
  if (!first) return;
  const unsigned char c = *first;
  if (c < 0x20 || c == 0x7F) {
    // Alt with a key that sends a sequence: Esc, then the key's own. A third
    // Esc starts a key of its own, so a run of them is never followed deeper.
    if (c == static_cast<unsigned char>(kEsc) && !after_alt) SkipEscapeSequence(in, true);
    else in.PushBack(c);
    return;
  }
  if (c == 'O') {
    TakeSequenceByte(in);
    return;
  }
  if (c != '[') return;  // Alt and a key
  // No key sends a longer sequence; past this the bytes are typed text again.
  constexpr int kMostCsiBytes = 32;
  for (int taken = 0; taken < kMostCsiBytes; ++taken) {
    const bool first_of_csi = taken == 0;
    const auto b = in.Next(true);
    if (!b) return;
    if (first_of_csi && *b == '[') {
      TakeSequenceByte(in);
      return;
    }
    if (*b >= 0x40 && *b <= 0x7E) return;  // the final byte
    if (*b < 0x20 || *b > 0x7E) {
      in.PushBack(*b);
      return;
    }
  }
}

// Line ends, the same for both readers: CR, LF, or CR LF as one. A line that
// ended at a CR may have its LF still to come, so the next line read from the
// same input drops an LF that stands first. The input is known by its file,
// not its descriptor number, which a later input may reuse.
struct InputIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const InputIdentity&) const = default;
};
std::optional<InputIdentity> g_ended_at_cr;

std::optional<InputIdentity> IdentityOf(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return std::nullopt;
  return InputIdentity{st.st_dev, st.st_ino};
}

bool IsLineEnd(unsigned char c) { return c == '\r' || c == '\n'; }

void LineEnded(int fd, unsigned char end) { g_ended_at_cr = end == '\r' ? IdentityOf(fd) : std::nullopt; }

void DropLfOfCrLf(int fd, ByteInput& in) {
  if (!g_ended_at_cr) return;
  const bool same = g_ended_at_cr == IdentityOf(fd);
  g_ended_at_cr.reset();
  if (!same) return;
  // On a terminal the LF of a CR LF comes with the CR; a pipe has its next byte or its end.
  if (const auto b = in.Next(true); b && *b != '\n') in.PushBack(*b);
}

class TerminalMode {
 public:
  explicit TerminalMode(int fd) : fd_(fd) { ok_ = ::tcgetattr(fd, &saved_) == 0; }
  ~TerminalMode() { Restore(); }
  const termios& saved() const { return saved_; }
  bool ok() const { return ok_; }

  // Keys one by one, without the terminal's echo or signals: the line editor
  // below echoes what it keeps and handles Ctrl-C itself.
  void KeyByKey() {
    if (!ok_) return;
    termios t = saved_;
    t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    t.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(fd_, TCSANOW, &t);
  }
  void Restore() {
    if (ok_) ::tcsetattr(fd_, TCSANOW, &saved_);
  }

 private:
  int fd_;
  termios saved_{};
  bool ok_ = false;
};

// Whether `c` is the terminal's key `index` (VERASE, VINTR, ...), unless the
// terminal has that key switched off.
bool IsKey(unsigned char c, const termios& keys, int index) {
  const cc_t key = keys.c_cc[index];
  return key != _POSIX_VDISABLE && c == key;
}

void Echo(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

}  // namespace

std::string ReadLineFrom(int fd, std::size_t max_chars, bool* cut) {
  ByteInput in(fd, false);
  DropLfOfCrLf(fd, in);
  std::string line;
  bool dropped = false;
  // An input that never ends its line (/dev/zero) is not read for ever.
  const std::size_t most_bytes = max_chars + kMostBytesPastALine;
  for (std::size_t taken = 0;; ++taken) {
    if (taken == most_bytes) {
      dropped = true;
      break;
    }
    const auto b = in.Next();
    if (!b) break;
    const unsigned char c = *b;
    if (IsLineEnd(c)) {
      LineEnded(fd, c);
      break;
    }
    if (c == static_cast<unsigned char>(kEsc)) {
      SkipEscapeSequence(in);
    } else if (c == 0x7F || c == 0x08) {
      if (!line.empty()) line.pop_back();
    } else if (c >= 0x20) {
      if (line.size() < max_chars) line += static_cast<char>(c);
      else dropped = true;
    }
    // Other control bytes (Tab, Ctrl letters) have no place in a typed line.
  }
  if (cut) *cut = dropped;
  return line;
}

namespace {

// Takes the last character off the line and off the screen. A UTF-8
// character goes as a whole: its continuation bytes, then its lead.
void EraseLastChar(int fd, std::string& line, bool utf8) {
  if (line.empty()) return;
  while (utf8 && line.size() > 1 && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80) line.pop_back();
  line.pop_back();
  Echo(fd, "\b \b");
}

// As the terminal would have: the signal, with the terminal given back
// meanwhile (and `echo` shown first), then key by key again.
void RaiseWithTerminalBack(TerminalMode& mode, int fd, std::string_view echo, int signal) {
  mode.Restore();
  if (!echo.empty()) Echo(fd, echo);
  std::raise(signal);
  mode.KeyByKey();
}

}  // namespace

std::string EditLineOnTerminal(int fd, std::size_t max_chars, bool* cut) {
  TerminalMode mode(fd);
  if (!mode.ok()) return ReadLineFrom(fd, max_chars, cut);
  const termios& keys = mode.saved();
  const bool utf8 = (keys.c_iflag & IUTF8) != 0;
  mode.KeyByKey();
  ByteInput in(fd, true);
  DropLfOfCrLf(fd, in);
  std::string line;
  bool dropped = false;
  auto erase_one = [&] { EraseLastChar(fd, line, utf8); };
  while (const auto b = in.Next()) {
    const unsigned char c = *b;
    if (IsLineEnd(c)) {
      LineEnded(fd, c);
      break;
    }
    if (c == static_cast<unsigned char>(kEsc)) {
      SkipEscapeSequence(in);
    } else if (IsKey(c, keys, VERASE) || c == 0x7F || c == 0x08) {
      erase_one();
    } else if (IsKey(c, keys, VKILL)) {
      while (!line.empty()) erase_one();
    } else if (IsKey(c, keys, VEOF)) {
      break;
    } else if (IsKey(c, keys, VINTR) || IsKey(c, keys, VQUIT)) {
      RaiseWithTerminalBack(mode, fd, "\n", IsKey(c, keys, VINTR) ? SIGINT : SIGQUIT);
    } else if (IsKey(c, keys, VSUSP)) {
      RaiseWithTerminalBack(mode, fd, "", SIGTSTP);  // and on once continued
    } else if (c >= 0x20 && line.size() < max_chars) {
      line += static_cast<char>(c);
      Echo(fd, std::string_view(reinterpret_cast<const char*>(&c), 1));
    } else if (c >= 0x20) {
      dropped = true;
    }
    // Other control keys (Tab, Ctrl letters) have no place in a path.
  }
  Echo(fd, "\n");
  if (cut) *cut = dropped;
  return line;
}

bool KeyboardIsTerminal() { return ::isatty(STDIN_FILENO) == 1; }

std::string ReadKeyboardLine(std::size_t max_chars, bool* cut) {
  std::fflush(stdout);
  if (KeyboardIsTerminal()) return EditLineOnTerminal(STDIN_FILENO, max_chars, cut);
  return ReadLineFrom(STDIN_FILENO, max_chars, cut);
}

}  // namespace platform
