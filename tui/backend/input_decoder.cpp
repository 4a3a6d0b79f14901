#include "tui/backend/input_decoder.h"

#include <algorithm>

#include "tui/backend/key_sequences.h"
#include "tui/backend/key_translation.h"
#include "tui/keys.h"

namespace tui {
namespace {

constexpr std::uint8_t kEsc = 0x1B;

bool IsParameter(std::uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool IsIntermediate(std::uint8_t b) { return b >= 0x20 && b <= 0x2F; }
bool IsFinal(std::uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Numeric parameters "n;n;...". An empty one reads as 0; anything but
// digits and semicolons (sub-parameters, intermediates) is not a key's.
struct Params {
  std::array<int, 4> value{};
  std::size_t count = 0;
};

std::optional<Params> ParseParams(std::string_view text) {
  Params p;
  if (text.empty()) return p;
  int value = 0;
  for (const char c : text) {
    if (IsDigit(c)) {
      value = std::min(value * 10 + (c - '0'), 100000);
    } else if (c == ';') {
      if (p.count == p.value.size()) return std::nullopt;
      p.value[p.count++] = value;
      value = 0;
    } else {
      return std::nullopt;
    }
  }
  if (p.count == p.value.size()) return std::nullopt;
  p.value[p.count++] = value;
  return p;
}

// An absent or empty modifier parameter means none.
std::optional<keyseq::Modifiers> ModifierParam(int value) {
  if (value == 0) return keyseq::Modifiers{};
  return keyseq::XtermModifiers(value);
}

}  // namespace

InputDecoder::InputDecoder(Time esc_delay) : esc_delay_(esc_delay) {}

bool InputDecoder::AddSequence(std::string_view bytes, std::uint16_t code) {
  if (bytes.size() < 3 || bytes.size() > kMaxHeld || static_cast<std::uint8_t>(bytes[0]) != kEsc) return false;
  if (bytes[1] != '[' && bytes[1] != 'O') return false;
  const bool linux_form = bytes.size() == 4 && bytes[1] == '[' && bytes[2] == '[';
  for (std::size_t i = linux_form ? 3 : 2; i + 1 < bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[i]);
    if (!IsParameter(b) && !IsIntermediate(b)) return false;
  }
  InputDecoder probe(esc_delay_);
  probe.Feed(bytes, Time{0});
  if (probe.state_ != State::kGround || probe.HasEvents() || probe.last_known_) return false;
  for (const auto& [known, _] : added_)
    if (known == bytes) return false;
  added_.emplace_back(std::string(bytes), code);
  return true;
}

void InputDecoder::Feed(std::string_view bytes, Time now) {
  Tick(now);
  for (const char c : bytes) Step(static_cast<std::uint8_t>(c));
  if (!bytes.empty()) last_ = now;
}

void InputDecoder::Tick(Time now) {
  if (state_ != State::kGround && now - last_ >= esc_delay_) GiveUp();
}

void InputDecoder::Finish() { GiveUp(); }

std::optional<Event> InputDecoder::Take() {
  if (events_.empty()) return std::nullopt;
  Event e = events_.front();
  events_.pop_front();
  return e;
}

std::optional<InputDecoder::Time> InputDecoder::Deadline() const {
  if (state_ == State::kGround) return std::nullopt;
  return last_ + esc_delay_;
}

void InputDecoder::Step(std::uint8_t byte) {
  switch (state_) {
    case State::kGround: Ground(byte); break;
    case State::kUtf8: Utf8(byte); break;
    case State::kEscape: Escape(byte); break;
    case State::kCsi: Csi(byte); break;
    case State::kSs3: Ss3(byte); break;
    case State::kLinuxConsole: LinuxConsole(byte); break;
    case State::kX10Mouse: X10Mouse(byte); break;
  }
}

void InputDecoder::Ground(std::uint8_t byte) {
  if (byte == kEsc) {
    Begin(State::kEscape, byte);
    escapes_ = 1;
    return;
  }
  if (byte < 0x80) {
    Emit(TranslateTypedChar(byte));
    return;
  }
  // The lead byte says how many follow and, against overlong forms,
  // surrogates and values past U+10FFFF, the range of the first of them.
  std::uint8_t low = 0x80, high = 0xBF;
  int needed = 0;
  if (byte >= 0xC2 && byte <= 0xDF) {
    needed = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    needed = 2;
    if (byte == 0xE0) low = 0xA0;
    if (byte == 0xED) high = 0x9F;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    needed = 3;
    if (byte == 0xF0) low = 0x90;
    if (byte == 0xF4) high = 0x8F;
  } else {
    EmitCp437(byte);  // never the start of UTF-8: a CP437 byte
    return;
  }
  Begin(State::kUtf8, byte);
  utf8_needed_ = needed;
  utf8_low_ = low;
  utf8_high_ = high;
  code_point_ = byte & (0x3F >> needed);
}

void InputDecoder::Utf8(std::uint8_t byte) {
  if (byte < utf8_low_ || byte > utf8_high_) {
    GiveUp();
    Step(byte);
    return;
  }
  Hold(byte);
  code_point_ = (code_point_ << 6) | (byte & 0x3F);
  utf8_low_ = 0x80;
  utf8_high_ = 0xBF;
  if (--utf8_needed_ > 0) return;
  const char32_t ch = code_point_;
  Reset();
  Emit(TranslateTypedChar(ch));
}

void InputDecoder::Escape(std::uint8_t byte) {
  if (byte == '[' || byte == 'O') {
    alt_ = escapes_ == 2;
    Hold(byte);
    body_start_ = held_length_;
    state_ = byte == '[' ? State::kCsi : State::kSs3;
    return;
  }
  if (escapes_ == 2) {
    // The first Esc stands alone; the second starts afresh with this byte.
    Reset();
    EmitKey(kKbEsc);
    Begin(State::kEscape, kEsc);
    escapes_ = 1;
    Escape(byte);
    return;
  }
  if (byte == kEsc) {
    Hold(byte);
    escapes_ = 2;
    return;
  }
  Reset();
  if (byte >= 0x80) {
    Ground(byte);  // no PC code for Alt with it: the character alone
  } else if (auto alt = TranslateAltChar(byte)) {
    Emit(alt);
  } else {
    Emit(TranslateTypedChar(byte));
  }
}

void InputDecoder::Csi(std::uint8_t byte) {
  const bool bare = held_length_ == body_start_;
  if (bare && byte == 'M' && !alt_) {
    Hold(byte);
    state_ = State::kX10Mouse;
    return;
  }
  if (bare && byte == '[') {
    Hold(byte);
    state_ = State::kLinuxConsole;
    return;
  }
  // rxvt ends a numbered key with $ for Shift, an intermediate byte anywhere
  // else.
  if (byte == '$' && ParamsAreDigits()) {
    Hold(byte);
    Complete();
    return;
  }
  if (IsParameter(byte) || IsIntermediate(byte)) {
    Hold(byte);
    return;
  }
  FinalOrAbandon(byte);
}

void InputDecoder::Ss3(std::uint8_t byte) {
  if (IsParameter(byte)) {
    Hold(byte);
    return;
  }
  FinalOrAbandon(byte);
}

void InputDecoder::LinuxConsole(std::uint8_t byte) { FinalOrAbandon(byte); }

// A final byte ends the sequence; anything else abandons it and is read anew.
void InputDecoder::FinalOrAbandon(std::uint8_t byte) {
  if (IsFinal(byte)) {
    Hold(byte);
    Complete();
    return;
  }
  Abandon();
  Step(byte);
}

void InputDecoder::X10Mouse(std::uint8_t byte) {
  // Button and cells are sent as 32 plus their value: a control byte cannot
  // be one of them.
  if (byte < 0x20) {
    Abandon();
    Step(byte);
    return;
  }
  Hold(byte);
  if (held_length_ - body_start_ == 4) Complete();
}

void InputDecoder::Begin(State state, std::uint8_t byte) {
  Reset();
  state_ = state;
  Hold(byte);
}

void InputDecoder::Hold(std::uint8_t byte) {
  if (held_length_ < kMaxHeld) held_[held_length_++] = byte;
  else overflowed_ = true;
}

void InputDecoder::Reset() {
  state_ = State::kGround;
  held_length_ = 0;
  overflowed_ = false;
  escapes_ = 0;
  body_start_ = 0;
  alt_ = false;
  utf8_needed_ = 0;
}

void InputDecoder::GiveUp() {
  switch (state_) {
    case State::kGround: return;
    case State::kUtf8: {
      const auto held = held_;
      const std::size_t n = held_length_;
      Reset();
      for (std::size_t i = 0; i < n; ++i) EmitCp437(held[i]);
      return;
    }
    case State::kEscape: {
      const int n = escapes_;
      Reset();
      for (int i = 0; i < n; ++i) EmitKey(kKbEsc);
      return;
    }
    default: Abandon();
  }
}

void InputDecoder::Abandon() {
  // ESC [ or ESC O and nothing after: Alt with that character, as typed.
  const bool bare = (state_ == State::kCsi || state_ == State::kSs3) && held_length_ == body_start_;
  const std::uint8_t intro = bare ? held_[body_start_ - 1] : 0;
  const bool alt = alt_;
  Reset();
  if (!bare) return;
  if (alt) EmitKey(kKbEsc);
  Emit(TranslateAltChar(intro));
}

void InputDecoder::Complete() {
  last_known_ = !overflowed_ && DecodeHeld();
  if (!last_known_ && !overflowed_) {
    const std::string_view bytes(reinterpret_cast<const char*>(held_.data()), held_length_);
    for (const auto& [sequence, code] : added_)
      if (sequence == bytes) {
        EmitKey(code);
        break;
      }
  }
  Reset();
}

bool InputDecoder::DecodeHeld() {
  const std::string_view body(reinterpret_cast<const char*>(held_.data()) + body_start_, held_length_ - body_start_);
  switch (state_) {
    case State::kCsi: return DecodeCsi(body, alt_);
    case State::kSs3: return DecodeSs3(body, alt_);
    case State::kLinuxConsole: {
      const auto key = keyseq::LinuxConsoleFinal(body.back());
      if (!key) return false;
      EmitKey(keyseq::PcCode(*key, {false, alt_, false}));
      return true;
    }
    case State::kX10Mouse: DecodeX10Mouse(); return true;
    default: return false;
  }
}

namespace {

// The key of a VT220 "CSI n ~" (or "CSI n ; m ~") or an rxvt "CSI n $/^/@",
// whose last character gives Shift, Ctrl or both; none for an unknown one.
std::optional<std::uint16_t> TildeKeyCode(char final, const Params& params, keyseq::Modifiers extra) {
  const std::size_t count = params.count;
  const auto& p = params.value;
  if (count < 1 || count > 2) return std::nullopt;
  const auto key = keyseq::TildeNumber(p[0]);
  if (!key) return std::nullopt;
  keyseq::Modifiers mods;
  if (final == '$') mods.shift = true;
  if (final == '^') mods.ctrl = true;
  if (final == '@') mods.shift = mods.ctrl = true;
  if (count == 2) {
    const auto given = ModifierParam(p[1]);
    if (!given) return std::nullopt;
    mods = *given;
  }
  return keyseq::PcCode(*key, mods | extra);
}

}  // namespace

bool InputDecoder::DecodeCsi(std::string_view body, bool alt) {
  const char final = body.back();
  const std::string_view text = body.substr(0, body.size() - 1);
  if (!text.empty() && text[0] >= '<' && text[0] <= '?') {
    if (text[0] == '<' && (final == 'M' || final == 'm')) return DecodeSgrMouse(text.substr(1), final);
    return false;
  }
  const auto params = ParseParams(text);
  if (!params) return false;
  const keyseq::Modifiers extra{false, alt, false};
  const std::size_t count = params->count;
  const auto& p = params->value;

  const bool rxvt_suffix = (final == '$' || final == '^' || final == '@') && count == 1;
  if (final == '~' || rxvt_suffix) {
    const auto code = TildeKeyCode(final, *params, extra);
    if (!code) return false;
    EmitKey(*code);
    return true;
  }
  if (final == 'Z') {
    EmitKey(kKbShiftTab);
    return true;
  }
  const auto named = keyseq::CsiFinal(final);
  if (!named || count > 2) return false;
  keyseq::Modifiers mods = named->implied;
  if (count > 0) {
    const auto given = ModifierParam(p[count - 1]);
    if (!given) return false;
    mods = mods | *given;
  }
  EmitKey(keyseq::PcCode(named->key, mods | extra));
  return true;
}

bool InputDecoder::DecodeSs3(std::string_view body, bool alt) {
  const char final = body.back();
  const auto params = ParseParams(body.substr(0, body.size() - 1));
  if (!params || params->count > 2) return false;
  if (const auto ch = keyseq::KeypadFinal(final)) {
    if (*ch == '\r') EmitKey(kKbEnter);
    else Emit(TranslateTypedChar(static_cast<char32_t>(*ch)));
    return true;
  }
  const auto named = keyseq::Ss3Final(final);
  if (!named) return false;
  keyseq::Modifiers mods = named->implied;
  if (params->count > 0) {
    const auto given = ModifierParam(params->value[params->count - 1]);
    if (!given) return false;
    mods = mods | *given;
  }
  EmitKey(keyseq::PcCode(named->key, mods | keyseq::Modifiers{false, alt, false}));
  return true;
}

bool InputDecoder::DecodeSgrMouse(std::string_view text, char final) {
  const auto params = ParseParams(text);
  if (!params || params->count != 3) return false;
  const int button = params->value[0];
  // Motion, the wheel and buttons other than the left one are not used.
  if ((button & ~0x1C) != 0) return true;
  MouseButton(final == 'M', params->value[1] - 1, params->value[2] - 1);
  return true;
}

void InputDecoder::DecodeX10Mouse() {
  const int button = held_[body_start_ + 1] - 32;
  const int x = held_[body_start_ + 2] - 33, y = held_[body_start_ + 3] - 33;
  if ((button & ~0x1F) != 0) return;  // motion, wheel
  const int which = button & 3;
  if (which == 0) MouseButton(true, x, y);
  else if (which == 3) MouseButton(false, x, y);  // a release does not say of which button
}

void InputDecoder::MouseButton(bool press, int x, int y) {
  if (x < 0 || y < 0) return;
  if (press) {
    left_down_ = true;
    events_.push_back(Event::Mouse(kEvMouseDown, {x, y}));
  } else if (left_down_) {
    left_down_ = false;
    events_.push_back(Event::Mouse(kEvMouseUp, {x, y}));
  }
}

bool InputDecoder::ParamsAreDigits() const {
  if (overflowed_ || held_length_ == body_start_) return false;
  for (std::size_t i = body_start_; i < held_length_; ++i)
    if (!IsDigit(static_cast<char>(held_[i]))) return false;
  return true;
}

void InputDecoder::Emit(const std::optional<Event>& event) {
  if (event) events_.push_back(*event);
}

void InputDecoder::EmitCp437(std::uint8_t byte) { events_.push_back(Event::Char(byte)); }

void InputDecoder::EmitKey(std::uint16_t code) { events_.push_back(Event::Key(code)); }

}  // namespace tui
