// A one-row field for editing CP437 text of up to a maximum length. Text
// wider than the field scrolls sideways; arrows at the ends show that more
// lies beyond. Its data is a short string: a length byte, then the maximum
// length of character bytes.
#pragma once

#include <string>
#include <string_view>

#include "tui/view.h"

namespace tui {

class InputLine : public View {
 public:
  static constexpr std::uint8_t kLeftArrow = 0x11;
  static constexpr std::uint8_t kRightArrow = 0x10;

  InputLine(const Rect& bounds, int max_length);

  const std::string& Text() const { return text_; }
  void SetText(std::string_view cp437);
  int MaxLength() const { return max_length_; }
  int CursorPos() const { return cursor_; }
  int FirstPos() const { return first_; }
  // The marked range [start, end): typing replaces it.
  int MarkStart() const { return mark_start_; }
  int MarkEnd() const { return mark_end_; }
  bool insert_mode = true;

  void Draw() override;
  // Left, Right, Ctrl-Left, Ctrl-Right, Home, End, Backspace, Del, Ins
  // (insert or overwrite), Ctrl-Y (clear), typed characters; a click places
  // the cursor.
  void HandleEvent(Event& event) override;
  std::size_t DataSize() const override { return static_cast<std::size_t>(max_length_) + 1; }
  void GetData(std::span<std::uint8_t> out) const override;
  void SetData(std::span<const std::uint8_t> in) override;
  std::optional<Point> Cursor() const override;
  // Taking the focus marks the whole text.
  void OnSelect(bool selected) override;

 private:
  int Visible() const { return Size().x - 2; }
  void MarkAll(bool on);
  bool DeleteMarked();
  void Scroll();
  void Type(std::uint8_t ch);
  // A click at `p` (local): the arrows scroll, elsewhere places the cursor.
  void Click(Point p);
  // Ctrl-Left and Ctrl-Right: to the start of the word before, or of the next.
  void WordLeft();
  void WordRight();

  std::string text_;
  int max_length_;
  int cursor_ = 0;
  int first_ = 0;
  int mark_start_ = 0;
  int mark_end_ = 0;
};

}  // namespace tui
