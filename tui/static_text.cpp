#include "tui/static_text.h"

#include <vector>

namespace tui {
namespace {

struct Row {
  std::string_view text;
  bool centred;
};

// Splits the text into the rows of a view `width` cells wide.
std::vector<Row> BreakRows(std::string_view s, int width) {
  std::vector<Row> rows;
  const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 1;
  bool centred = false;
  std::size_t p = 0;
  while (p < s.size()) {
    if (s[p] == StaticText::kCentre) {
      centred = true;
      ++p;
    }
    // The paragraph runs to the next CR.
    std::size_t end = s.find('\r', p);
    if (end == std::string_view::npos) end = s.size();
    std::string_view para = s.substr(p, end - p);
    do {
      std::string_view row = para.substr(0, std::min(w, para.size()));
      if (para.size() > w) {
        const std::size_t space = row.find_last_of(' ');
        const std::size_t word_start = para.find_first_not_of(' ');
        if (space != std::string_view::npos && space > 0 && word_start < space) row = row.substr(0, space);
      }
      std::size_t next = row.size();
      while (next < para.size() && para[next] == ' ') ++next;
      // Spaces at a break are dropped.
      while (!row.empty() && row.back() == ' ' && next < para.size()) row.remove_suffix(1);
      rows.push_back({row, centred});
      para.remove_prefix(next);
    } while (!para.empty());
    p = end;
    if (p < s.size()) {
      centred = false;
      ++p;
      if (p < s.size() && s[p] == '\n') ++p;
    }
  }
  return rows;
}

}  // namespace

StaticText::StaticText(const Rect& bounds, std::string_view cp437_text)
    : View(bounds), text_(cp437_text.substr(0, std::min(cp437_text.size(), kMaxText))) {}

void StaticText::GetText(std::string& out) const { out = text_; }

void StaticText::Draw() {
  std::string text;
  GetText(text);
  const std::uint8_t color = NormalColor();
  const auto rows = BreakRows(text, Size().x);
  for (int y = 0; y < Size().y; ++y) {
    DrawBuffer b(Size().x, {' ', color});
    if (y < static_cast<int>(rows.size())) {
      const Row& row = rows[static_cast<std::size_t>(y)];
      const int x = row.centred ? (Size().x - static_cast<int>(row.text.size())) / 2 : 0;
      b.MoveStr(x, row.text, color);
    }
    WriteRow(y, b);
  }
}

}  // namespace tui
