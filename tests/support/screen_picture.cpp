#include "tests/support/screen_picture.h"

#include <algorithm>
#include <sstream>

#include "common/cp437.h"

namespace screentest {
namespace {

// The code points of a UTF-8 row; a broken sequence counts as one U+FFFD,
// so that it shows up as a mismatch rather than shifting the row.
std::vector<char32_t> Glyphs(const std::string& utf8) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? b : static_cast<char32_t>(b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::string Utf8(char32_t c) {
  std::string s;
  common::AppendUtf8(s, c);
  return s;
}

char LetterOf(const Legend& legend, std::uint8_t attr) {
  for (const auto& [letter, a] : legend)
    if (a == attr) return letter;
  return '?';
}

const std::uint8_t* AttrOf(const Legend& legend, char letter) {
  for (const auto& [l, a] : legend)
    if (l == letter) return &a;
  return nullptr;
}

std::string Hex(std::uint8_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[v >> 4], kDigits[v & 15]};
}

std::string Pad(const std::string& utf8, std::size_t glyphs, std::size_t width) {
  return utf8 + std::string(width > glyphs ? width - glyphs : 0, ' ');
}

std::string LegendText(const Legend& legend) {
  std::string out;
  for (const auto& [letter, attr] : legend) out += std::string(" ") + letter + "=" + Hex(attr);
  return out;
}

}  // namespace

::testing::AssertionResult Shows(const tui::CellBuffer& screen, const Picture& p) {
  const int height = static_cast<int>(p.text.size());
  std::vector<std::vector<char32_t>> want(p.text.size());
  for (std::size_t y = 0; y < p.text.size(); ++y) want[y] = Glyphs(p.text[y]);
  const int width = want.empty() ? 0 : static_cast<int>(want[0].size());

  // The picture itself first: a slip in it must not pass for a screen fault.
  if (width == 0) return ::testing::AssertionFailure() << "the picture is empty";
  if (p.colors.size() != p.text.size())
    return ::testing::AssertionFailure() << "the picture has " << p.text.size() << " text rows but " << p.colors.size()
                                         << " colour rows";
  for (std::size_t y = 0; y < want.size(); ++y) {
    if (static_cast<int>(want[y].size()) != width || static_cast<int>(p.colors[y].size()) != width)
      return ::testing::AssertionFailure() << "picture row " << y << " has " << want[y].size() << " glyphs and "
                                           << p.colors[y].size() << " colour letters; row 0 has " << width;
    for (const char letter : p.colors[y])
      if (!AttrOf(p.legend, letter))
        return ::testing::AssertionFailure()
               << "picture row " << y << " uses '" << letter << "', which the legend does not name";
  }
  if (p.at.x < 0 || p.at.y < 0 || p.at.x + width > screen.Width() || p.at.y + height > screen.Height())
    return ::testing::AssertionFailure() << "the picture, " << width << "x" << height << " at (" << p.at.x << ","
                                         << p.at.y << "), does not fit the " << screen.Width() << "x" << screen.Height()
                                         << " screen";

  std::vector<std::string> cells;  // the first few differences, in words
  int differences = 0;
  std::vector<bool> row_differs(static_cast<std::size_t>(height), false);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const tui::Cell& got = screen.At(p.at.x + x, p.at.y + y);
      const char32_t glyph = common::Cp437Glyph(got.ch);
      const char32_t want_glyph = want[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      const char letter = p.colors[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      const std::uint8_t want_attr = *AttrOf(p.legend, letter);
      if (glyph == want_glyph && got.attr == want_attr) continue;
      ++differences;
      row_differs[static_cast<std::size_t>(y)] = true;
      if (cells.size() < 8)
        cells.push_back("(" + std::to_string(p.at.x + x) + "," + std::to_string(p.at.y + y) + ") expected '" +
                        Utf8(want_glyph) + "' " + letter + "=" + Hex(want_attr) + ", screen has '" + Utf8(glyph) +
                        "' " + Hex(got.attr));
    }
  if (differences == 0) return ::testing::AssertionSuccess();

  const std::size_t column = static_cast<std::size_t>(std::max(width, 8));
  std::ostringstream out;
  out << "the screen's " << width << "x" << height << " rectangle at (" << p.at.x << "," << p.at.y << ") differs in "
      << differences << " cell(s); rows marked >\n";
  out << "    row " << Pad("expected", 8, column) << " | " << Pad("screen", 6, column) << " | "
      << Pad("expected", 8, column) << " | screen\n";
  for (int y = 0; y < height; ++y) {
    std::string text, letters;
    for (int x = 0; x < width; ++x) {
      const tui::Cell& got = screen.At(p.at.x + x, p.at.y + y);
      text += Utf8(common::Cp437Glyph(got.ch));
      letters += LetterOf(p.legend, got.attr);
    }
    const auto yi = static_cast<std::size_t>(y);
    out << (row_differs[yi] ? "  > " : "    ") << std::string(y + p.at.y < 10 ? 1 : 0, ' ') << (y + p.at.y) << " "
        << Pad(p.text[yi], want[yi].size(), column) << " | " << Pad(text, static_cast<std::size_t>(width), column)
        << " | " << Pad(p.colors[yi], p.colors[yi].size(), column) << " | " << letters << "\n";
  }
  out << "legend:" << LegendText(p.legend) << " (? is none of them)\n";
  for (const std::string& c : cells) out << "  " << c << "\n";
  if (differences > static_cast<int>(cells.size()))
    out << "  and " << differences - static_cast<int>(cells.size()) << " more\n";
  return ::testing::AssertionFailure() << out.str();
}

std::string Repeat(const std::string& piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

}  // namespace screentest
