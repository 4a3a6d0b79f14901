// Turns the bytes a terminal sends into key and mouse events, for every
// common terminal at once, whatever TERM says: xterm (both cursor modes),
// PuTTY, VT220, the Linux console, rxvt, screen and tmux, ANSI-BBS
// terminals. The forms it knows are in key_sequences.h; a description of
// the terminal (terminfo) may add key strings with AddSequence.
//
// It is a pure state machine: no terminal, no clock, no allocation per
// byte. The caller feeds bytes as they arrive with the time they arrived,
// and takes the events out. Time is only used to tell a lone Esc from the
// start of a sequence, and a sequence cut short from one split by a slow
// link: held bytes wait until the Esc delay has passed since the last of
// them arrived.
//
// The rules, in short:
// - A complete CSI (ESC [ ...) or SS3 (ESC O ...) sequence that names a key
//   becomes that key; any other complete one (parameter and intermediate
//   bytes, then a final byte) is swallowed whole. ESC ESC before a
//   sequence adds Alt.
// - ESC followed by an ASCII character is Alt with it; a lone ESC, once the
//   delay has passed, is the Esc key. Two arriving together are two.
// - Well-formed UTF-8 becomes its CP437 character (or is refused when CP437
//   has none); the bytes of an ill-formed or unfinished UTF-8 sequence are
//   taken as the CP437 characters they are.
// - A sequence that is given up (the delay passed, or a byte came that
//   cannot belong to it) is dropped, and the byte that ended it is read
//   afresh. Only ESC [ or ESC O alone count as Alt with '[' or 'O'.
// - Mouse reports, X10 (ESC [ M b x y) and SGR (ESC [ < b ; x ; y M/m):
//   the left button's press and release, at 0-based cells.
// - Nothing is ever the end of input: that is for the caller to say.
//
// Invariants, for tests and fuzzing: HeldBytes() <= kMaxHeld, bytes are held
// only for one sequence at a time, and after Finish() (or a Tick at
// Deadline()) nothing is held and Deadline() is empty.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tui/event.h"

namespace tui {

class InputDecoder {
 public:
  // Milliseconds since any fixed start the caller chooses.
  using Time = std::chrono::milliseconds;
  static constexpr Time kDefaultEscDelay{100};
  // The longest sequence kept whole; a longer one is still swallowed whole,
  // its bytes past this count not kept.
  static constexpr std::size_t kMaxHeld = 32;

  explicit InputDecoder(Time esc_delay = kDefaultEscDelay);

  // Adds a key string of the terminal's description with its PC key code.
  // Taken only when it is a complete CSI or SS3 sequence the tables do not
  // already give a meaning: the built-in forms always win. Returns whether
  // it was taken.
  bool AddSequence(std::string_view bytes, std::uint16_t code);

  // Bytes that arrived at `now`. What was held and has waited out the delay
  // by `now` is given up first.
  void Feed(std::string_view bytes, Time now);
  // No bytes came: gives up what is held once the delay has passed.
  void Tick(Time now);
  // Input has ended: what is held is given up at once.
  void Finish();

  // The next decoded event, oldest first.
  std::optional<Event> Take();
  bool HasEvents() const { return !events_.empty(); }
  // When Tick must be called if no more bytes come; empty when nothing is
  // held.
  std::optional<Time> Deadline() const;
  std::size_t HeldBytes() const { return held_length_; }
  Time EscDelay() const { return esc_delay_; }

 private:
  enum class State : std::uint8_t { kGround, kUtf8, kEscape, kCsi, kSs3, kLinuxConsole, kX10Mouse };

  void Step(std::uint8_t byte);
  void Ground(std::uint8_t byte);
  void Utf8(std::uint8_t byte);
  void Escape(std::uint8_t byte);
  void Csi(std::uint8_t byte);
  void Ss3(std::uint8_t byte);
  void LinuxConsole(std::uint8_t byte);
  void FinalOrAbandon(std::uint8_t byte);
  void X10Mouse(std::uint8_t byte);

  void Begin(State state, std::uint8_t byte);
  void Hold(std::uint8_t byte);
  void Reset();
  void GiveUp();
  void Abandon();
  void Complete();
  bool DecodeHeld();
  bool DecodeCsi(std::string_view body, bool alt);
  bool DecodeSs3(std::string_view body, bool alt);
  bool DecodeSgrMouse(std::string_view params, char final);
  void DecodeX10Mouse();
  void MouseButton(bool press, int x, int y);
  bool ParamsAreDigits() const;

  void Emit(const std::optional<Event>& event);
  void EmitCp437(std::uint8_t byte);
  void EmitKey(std::uint16_t code);

  Time esc_delay_;
  State state_ = State::kGround;
  std::array<std::uint8_t, kMaxHeld> held_{};
  std::size_t held_length_ = 0;
  bool overflowed_ = false;
  Time last_{0};
  // After ESC: how many (1, or 2 when a second came at once).
  int escapes_ = 0;
  // In a sequence: where its body starts in held_, and whether ESC ESC
  // began it.
  std::size_t body_start_ = 0;
  bool alt_ = false;
  // In UTF-8: bytes still to come, the range the next one must be in, and
  // the code point so far.
  int utf8_needed_ = 0;
  std::uint8_t utf8_low_ = 0x80, utf8_high_ = 0xBF;
  char32_t code_point_ = 0;
  // A release is reported only after a press of the left button.
  bool left_down_ = false;
  // Whether the last complete sequence had a meaning of the tables.
  bool last_known_ = false;
  std::deque<Event> events_;
  std::vector<std::pair<std::string, std::uint16_t>> added_;
};

}  // namespace tui
