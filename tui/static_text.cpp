#include "tui/static_text.h"

#include <algorithm>

namespace tui {
namespace {
constexpr unsigned char kCr = 13;
constexpr unsigned char kLf = 10;
constexpr unsigned char kSpace = ' ';
}  // namespace

StaticText::StaticText(const Rect& bounds, std::string_view cp437_text)
    : View(bounds), text_(cp437_text.substr(0, std::min(cp437_text.size(), kMaxText))) {}

void StaticText::GetText(std::string& out) const { out = text_; }

namespace {

// Lays the row of `text` that starts at position `p` (counting from 1) into
// `row`, `width` columns, and moves `p` on to where the next row starts. `centre` is whether
// this row is centred, and is left as it is for the next.
void LayRow(const std::string& text, int width, int& p, bool& centre, DrawBuffer& row, std::uint8_t color) {
  const int L = static_cast<int>(text.size());
  const int W = width;
  auto S = [&](int q) { return static_cast<unsigned char>(text[static_cast<std::size_t>(q - 1)]); };
  int P = p;
  if (S(P) == static_cast<unsigned char>(StaticText::kCentre)) {
    centre = true;
    ++P;
  }
  const int I = P;
  int J = P;
  do {
    J = P;
    while (P <= L && S(P) == kSpace) ++P;
    while (P <= L && S(P) != kSpace && S(P) != kCr) ++P;
  } while (!(P > L || P >= I + W || S(P) == kCr));
  if (P > I + W) P = J > I ? J : I + W;
  const int X = centre ? (W - (P - I)) / 2 : 0;
  for (int k = I; k < P; ++k) row.MoveChar(X + (k - I), S(k), color, 1);
  while (P <= L && S(P) == kSpace) ++P;
  if (P <= L && S(P) == kCr) {
    centre = false;
    ++P;
    if (P <= L && S(P) == kLf) ++P;
  }
  p = P;
}

}  // namespace

// Rows break at spaces; the spaces at a break are dropped; a word wider than
// the view is cut at its width; the character 3 centres rows up to the next
// CR; a CR ends a row and an LF right after it is skipped.
void StaticText::Draw() {
  std::string text;
  GetText(text);
  const int L = static_cast<int>(text.size());
  const int W = Size().x;
  const int H = Size().y;
  const std::uint8_t C = DrawColor();
  int P = 1;  // positions count from 1
  bool centre = false;
  for (int y = 0; y < H; ++y) {
    DrawBuffer row(W, {' ', C});
    if (P <= L) LayRow(text, W, P, centre, row, C);
    WriteRow(y, row);
  }
}

}  // namespace tui
