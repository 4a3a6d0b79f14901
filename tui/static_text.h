// A text of up to 255 characters drawn inside the view's bounds, broken
// into rows at spaces (the spaces at a break dropped, a word wider than the
// view cut at its width). A CR ends a row (an LF after it is skipped); the
// character 3 at the start of a row centres the rows up to the next CR.
// It holds no data and cannot take the focus.
#pragma once

#include <string>
#include <string_view>

#include "tui/view.h"

namespace tui {

class StaticText : public View {
 public:
  static constexpr std::size_t kMaxText = 255;
  static constexpr char kCentre = 3;

  StaticText(const Rect& bounds, std::string_view cp437_text);

  // Fetches the text to draw; a derived view may supply it differently.
  virtual void GetText(std::string& out) const;
  void Draw() override;
  // The normal static-text colour of the screen and colour set in use.
  std::uint8_t NormalColor() const { return DialogScheme().static_text; }
  // The attribute the text and its row fill are drawn in; a derived view
  // may supply its own.
  virtual std::uint8_t DrawColor() const { return NormalColor(); }

 protected:
  std::string text_;
};

}  // namespace tui
