#include "tui/input_line.h"

#include <algorithm>

#include "tui/keys.h"

namespace tui {

InputLine::InputLine(const Rect& bounds, int max_length) : View(bounds), max_length_(std::clamp(max_length, 0, 255)) {
  options |= kOfSelectable;
}

void InputLine::SetText(std::string_view cp437) {
  text_ = std::string(cp437.substr(0, std::min(cp437.size(), static_cast<std::size_t>(max_length_))));
  cursor_ = static_cast<int>(text_.size());
  first_ = 0;
  MarkAll(IsSelected());
  Scroll();
}

void InputLine::MarkAll(bool on) {
  mark_start_ = 0;
  mark_end_ = on ? static_cast<int>(text_.size()) : 0;
  cursor_ = on ? static_cast<int>(text_.size()) : cursor_;
  if (on) first_ = 0;
  Scroll();
}

bool InputLine::DeleteMarked() {
  if (mark_start_ >= mark_end_) return false;
  text_.erase(static_cast<std::size_t>(mark_start_), static_cast<std::size_t>(mark_end_ - mark_start_));
  cursor_ = mark_start_;
  mark_start_ = mark_end_ = 0;
  return true;
}

void InputLine::Scroll() {
  cursor_ = std::clamp(cursor_, 0, static_cast<int>(text_.size()));
  if (first_ > cursor_) first_ = cursor_;
  // The cursor may stand in the column after the last visible character.
  const int least = cursor_ - Visible();
  if (first_ < least) first_ = least;
  if (first_ < 0) first_ = 0;
}

void InputLine::Type(std::uint8_t ch) {
  DeleteMarked();
  const auto at = static_cast<std::size_t>(cursor_);
  if (!insert_mode && at < text_.size()) {
    text_[at] = static_cast<char>(ch);
  } else {
    if (static_cast<int>(text_.size()) >= max_length_) return;  // full: refused
    text_.insert(at, 1, static_cast<char>(ch));
  }
  ++cursor_;
}

void InputLine::Draw() {
  const DialogColors& c = DialogScheme();
  const std::uint8_t color = IsFocused() ? c.input_selected : c.input_normal;
  DrawBuffer b(Size().x, {' ', color});
  const int n = static_cast<int>(text_.size());
  const int shown = std::max(0, std::min(Visible(), n - first_));
  if (shown > 0)
    b.MoveStr(1, std::string_view(text_).substr(static_cast<std::size_t>(first_), static_cast<std::size_t>(shown)),
              color);
  if (IsFocused()) {
    for (int i = std::max(mark_start_, first_); i < mark_end_ && i < first_ + shown; ++i)
      b.PutAttr(1 + i - first_, c.input_marked);
  }
  if (first_ > 0) b.MoveChar(0, kLeftArrow, c.input_arrows, 1);
  if (n - first_ > Visible()) b.MoveChar(Size().x - 1, kRightArrow, c.input_arrows, 1);
  WriteRow(0, b);
}

std::optional<Point> InputLine::Cursor() const { return Point{cursor_ - first_ + 1, 0}; }

void InputLine::OnSelect(bool selected) { MarkAll(selected); }

void InputLine::HandleEvent(Event& event) {
  View::HandleEvent(event);
  if (event.kind == kEvMouseDown && ContainsMouse(event)) {
    Click(MakeLocal(event.mouse.where));
    ClearEvent(event);
    return;
  }
  if (event.kind != kEvKeyDown || !IsSelected()) return;
  const std::uint16_t code = event.key.code;
  const int n = static_cast<int>(text_.size());
  bool handled = true;
  bool keeps_mark = false;
  switch (code) {
    case kKbLeft: cursor_ = std::max(0, cursor_ - 1); break;
    case kKbRight: cursor_ = std::min(n, cursor_ + 1); break;
    case kKbHome: cursor_ = 0; break;
    case kKbEnd: cursor_ = n; break;
    case kKbCtrlLeft: WordLeft(); break;
    case kKbCtrlRight: WordRight(); break;
    case kKbBack:
      if (!DeleteMarked() && cursor_ > 0) text_.erase(static_cast<std::size_t>(--cursor_), 1);
      break;
    case kKbDel:
      if (!DeleteMarked() && cursor_ < n) text_.erase(static_cast<std::size_t>(cursor_), 1);
      break;
    case kKbIns:
      insert_mode = !insert_mode;
      keeps_mark = true;
      break;
    case kKbCtrlY:
      text_.clear();
      cursor_ = 0;
      break;
    default:
      if (event.key.text) Type(event.key.char_code);
      else handled = false;
  }
  if (!handled) return;
  if (!keeps_mark) mark_start_ = mark_end_ = 0;
  Scroll();
  ClearEvent(event);
}

void InputLine::Click(Point p) {
  if (p.x == 0 && first_ > 0) --first_;
  else if (p.x == Size().x - 1 && static_cast<int>(text_.size()) - first_ > Visible()) ++first_;
  mark_start_ = mark_end_ = 0;
  cursor_ = std::clamp(first_ + p.x - 1, first_, static_cast<int>(text_.size()));
  Scroll();
}

void InputLine::WordLeft() {
  while (cursor_ > 0 && text_[static_cast<std::size_t>(cursor_ - 1)] == ' ') --cursor_;
  while (cursor_ > 0 && text_[static_cast<std::size_t>(cursor_ - 1)] != ' ') --cursor_;
}

void InputLine::WordRight() {
  const int n = static_cast<int>(text_.size());
  while (cursor_ < n && text_[static_cast<std::size_t>(cursor_)] != ' ') ++cursor_;
  while (cursor_ < n && text_[static_cast<std::size_t>(cursor_)] == ' ') ++cursor_;
}

void InputLine::GetData(std::span<std::uint8_t> out) const {
  if (out.empty()) return;
  std::fill(out.begin(), out.end(), std::uint8_t{0});
  const std::size_t n = std::min(text_.size(), out.size() - 1);
  out[0] = static_cast<std::uint8_t>(n);
  for (std::size_t i = 0; i < n; ++i) out[i + 1] = static_cast<std::uint8_t>(text_[i]);
}

void InputLine::SetData(std::span<const std::uint8_t> in) {
  if (in.empty()) return;
  const std::size_t n = std::min<std::size_t>({in[0], in.size() - 1, static_cast<std::size_t>(max_length_)});
  SetText(std::string(reinterpret_cast<const char*>(in.data() + 1), n));
}

}  // namespace tui
