#include "tui/backend/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/cp437.h"
#include "tui/backend/attribute_map.h"
#include "tui/backend/input_decoder.h"
#include "tui/backend/key_sequences.h"
#include "tui/backend/resize_signal.h"
#include "tui/backend/terminal_guard.h"

namespace tui {
namespace {

// Button presses and releases reported the xterm way, in the SGR form
// where the terminal has it (else X10): asked of every terminal, since
// TERM may not say, and harmless where it is not understood.
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
// Terminals that report the mouse the xterm way stop doing so on these.
constexpr const char* kMouseOff = "\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1006l";

// tigetstr's answer for a capability that is no string is (char*)-1;
// compared as an address, so no pointer is made from an integer.
bool ValidString(const char* s) {
  return s != nullptr && reinterpret_cast<std::uintptr_t>(s) != static_cast<std::uintptr_t>(-1);
}

// Our own mode strings go to the terminal at once, after what curses has
// written (its output is flushed at the end of doupdate and of endwin). Not
// putp: that queues them in stdout's buffer, which curses never flushes, so
// they would reach the terminal only at exit.
void SendToTerminal(std::string_view bytes) {
  std::fflush(stdout);
  terminal_guard::WriteToTerminal(bytes.data(), bytes.size());
}

// A capability's string without its padding ("$<50>"), which is for
// terminals at a few hundred baud and would show as text when written
// plainly.
std::string TermString(const char* cap) {
  const char* s = tigetstr(const_cast<char*>(cap));
  if (!ValidString(s)) return {};
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

InputDecoder::Time Now() {
  return std::chrono::duration_cast<InputDecoder::Time>(std::chrono::steady_clock::now().time_since_epoch());
}

// How long poll may wait: until the decoder's deadline, or for ever.
int PollTimeout(const InputDecoder& decoder) {
  if (const auto deadline = decoder.Deadline())
    return static_cast<int>(std::max<std::int64_t>(0, (*deadline - Now()).count()));
  return -1;
}

// Reads what the terminal has sent into the decoder. Only the end of the
// input (hang-up, end of file) ends it; an interrupted read is tried again.
void ReadTerminalInput(InputDecoder& decoder, bool& input_ended) {
  char buf[512];
  const ssize_t got = ::read(STDIN_FILENO, buf, sizeof buf);
  if (got > 0) {
    decoder.Feed(std::string_view(buf, static_cast<std::size_t>(got)), Now());
  } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
    decoder.Finish();
    input_ended = true;
  }
}

}  // namespace

struct TerminalBackend::Impl {
  SCREEN* screen = nullptr;
  termios saved{};
  short pairs_per_bg = 8;
  bool colors = false;
  InputDecoder decoder;
  int resize_fd = -1;
  bool input_ended = false;
};

bool TerminalBackend::NoColorRequested() {
  const char* v = std::getenv("NO_COLOR");
  return v != nullptr && *v != '\0';
}

std::unique_ptr<TerminalBackend> TerminalBackend::Open(std::string* why_not) {
  std::unique_ptr<TerminalBackend> backend(new TerminalBackend());
  std::string reason;
  if (!backend->Start(&reason)) {
    if (why_not) *why_not = reason;
    return nullptr;
  }
  return backend;
}

bool TerminalBackend::Start(std::string* why_not) {
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    *why_not = "standard input and output are not a terminal";
    return false;
  }
  const char* term = std::getenv("TERM");
  if (!term || !*term) {
    *why_not = "the terminal type is not known (TERM is not set)";
    return false;
  }
  int err = 0;
  if (setupterm(const_cast<char*>(term), STDOUT_FILENO, &err) != OK) {
    *why_not = std::string("the terminal type \"") + term + "\" is not known here";
    return false;
  }
  const bool can_place = ValidString(tigetstr(const_cast<char*>("cup"))) && !tigetflag(const_cast<char*>("hc"));
  del_curterm(cur_term);
  cur_term = nullptr;
  if (!can_place) {
    *why_not = std::string("the terminal type \"") + term + "\" cannot place the cursor";
    return false;
  }

  impl_ = std::make_unique<Impl>();
  ::tcgetattr(STDIN_FILENO, &impl_->saved);
  const char* old_locale = std::setlocale(LC_CTYPE, nullptr);
  previous_locale_ = old_locale ? old_locale : "C";
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  utf8_ = codeset && std::strcmp(codeset, "UTF-8") == 0;

  std::fflush(stdout);
  // Our handlers go in first, so ncurses leaves those signals to us.
  terminal_guard::Arm(kMouseOff, impl_->saved);
  impl_->resize_fd = resize_signal::Install();
  impl_->screen = newterm(term, stdout, stdin);
  if (!impl_->screen) {
    terminal_guard::Disarm();
    resize_signal::Remove();
    std::setlocale(LC_CTYPE, previous_locale_.c_str());
    *why_not = std::string("the terminal \"") + term + "\" cannot be set up";
    return false;
  }
  set_term(impl_->screen);
  active_ = true;
  // Now that terminfo is loaded, the guard learns the real way back; on a
  // terminal without an alternate screen that includes clearing it.
  alternate_screen_ = !TermString("rmcup").empty();
  terminal_guard::Arm(TermString("sgr0") + TermString("cnorm") + TermString("rmkx") + kMouseOff +
                          (alternate_screen_ ? TermString("rmcup") : TermString("clear")),
                      impl_->saved);
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // ncurses sends the keypad mode; the keys it never reads.
  keypad(stdscr, TRUE);
  typeahead(-1);
  curs_set(0);
  AddTerminfoKeys();
  SetUpColors();
  size_ = {COLS, LINES};
  // Everything curses holds goes out first (a blank screen), then the
  // mouse is asked for.
  doupdate();
  SendToTerminal(kMouseOn);
  return true;
}

void TerminalBackend::AddTerminfoKeys() {
  // The terminal's description may know keys beyond the common forms; where
  // it disagrees with them, the common forms win, since TERM is often wrong.
  for (std::size_t i = 0;; ++i) {
    const std::string_view name = keyseq::TerminfoKeyName(i);
    if (name.empty()) break;
    const std::string bytes = TermString(std::string(name).c_str());
    if (const auto code = keyseq::TerminfoKeyCode(name); code && !bytes.empty())
      impl_->decoder.AddSequence(bytes, *code);
  }
}

void TerminalBackend::SetUpColors() {
  if (NoColorRequested() || !has_colors()) {
    colors_ = ScreenColors::kMonochrome;
    return;
  }
  start_color();
  if (COLORS < 8 || COLOR_PAIRS < 64) {
    colors_ = ScreenColors::kBlackWhite;
    return;
  }
  colors_ = ScreenColors::kColor;
  impl_->colors = true;
  sixteen_colors_ = COLORS >= 16 && COLOR_PAIRS > 128;
  for (const PairColors& p : ColorPairTable(sixteen_colors_))
    init_pair(static_cast<short>(p.pair), static_cast<short>(p.foreground), static_cast<short>(p.background));
}

TerminalBackend::~TerminalBackend() { Shutdown(); }

void TerminalBackend::DrawCell(int x, int y, const Cell& cell) {
  const TerminalStyle style = StyleFor(cell.attr, impl_->colors, sixteen_colors_);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.reverse) attrs |= A_REVERSE;
  if (style.underline) attrs |= A_UNDERLINE;
  const short pair = impl_->colors ? static_cast<short>(ColorPairOf(style, sixteen_colors_)) : short{0};
  cchar_t cc;
  if (!utf8_) {
    if (const char piece = LineDrawingPiece(cell.ch)) {
      cc = *NCURSES_WACS(piece);
      cc.attr = (cc.attr & A_ALTCHARSET) | attrs;
      setcchar(&cc, cc.chars, cc.attr, pair, nullptr);
      mvadd_wch(y, x, &cc);
      return;
    }
  }
  wchar_t text[2] = {utf8_ ? static_cast<wchar_t>(common::Cp437Glyph(cell.ch)) : AsciiFallback(cell.ch), 0};
  if (utf8_ && cell.ch < 0x20 && cell.ch != 0 && text[0] < 0x20) text[0] = L'?';
  if (cell.ch == 0) text[0] = L' ';
  setcchar(&cc, text, attrs, pair, nullptr);
  mvadd_wch(y, x, &cc);
}

void TerminalBackend::Present(const CellBuffer& screen, std::optional<Point> cursor) {
  if (!active_) return;
  const int w = std::min(screen.Width(), COLS), h = std::min(screen.Height(), LINES);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) DrawCell(x, y, screen.At(x, y));
  if (cursor && cursor->x >= 0 && cursor->y >= 0 && cursor->x < COLS && cursor->y < LINES) {
    move(cursor->y, cursor->x);
    curs_set(1);
  } else {
    curs_set(0);
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::FollowResize() {
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resizeterm(ws.ws_row, ws.ws_col);
  size_ = {COLS, LINES};
}

Input TerminalBackend::Next() {
  if (!active_) return {Input::Kind::kClosed, {}};
  InputDecoder& decoder = impl_->decoder;
  for (;;) {
    if (auto e = decoder.Take()) return {Input::Kind::kEvent, *e};
    if (impl_->input_ended) return {Input::Kind::kClosed, {}};
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {impl_->resize_fd, POLLIN, 0}};
    const int ready = ::poll(fds, impl_->resize_fd >= 0 ? 2 : 1, PollTimeout(decoder));
    if (ready < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      decoder.Finish();
      impl_->input_ended = true;
      continue;
    }
    if (ready > 0 && (fds[1].revents & POLLIN) && resize_signal::Drain()) {
      FollowResize();
      return {Input::Kind::kResized, {}};
    }
    if (ready > 0 && fds[0].revents != 0) {
      ReadTerminalInput(decoder, impl_->input_ended);
      continue;
    }
    decoder.Tick(Now());
  }
}

void TerminalBackend::Shutdown() {
  if (!active_) return;
  active_ = false;
  curs_set(1);
  doupdate();
  SendToTerminal(kMouseOff);
  endwin();
  // Where no alternate screen takes the menu screen away, it is cleared.
  if (!alternate_screen_) SendToTerminal(TermString("clear"));
  delscreen(impl_->screen);
  impl_->screen = nullptr;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &impl_->saved);
  terminal_guard::Disarm();
  resize_signal::Remove();
  std::setlocale(LC_CTYPE, previous_locale_.c_str());
}

}  // namespace tui
