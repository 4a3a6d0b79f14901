// Cells on the text screen: points and rectangles, right and bottom edges
// exclusive.
#pragma once

#include <algorithm>

namespace tui {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
  friend Point operator+(Point p, Point q) { return {p.x + q.x, p.y + q.y}; }
  friend Point operator-(Point p, Point q) { return {p.x - q.x, p.y - q.y}; }
};

struct Rect {
  Point a;  // top-left, inside
  Point b;  // bottom-right, outside

  constexpr Rect() = default;
  constexpr Rect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
  constexpr Rect(Point pa, Point pb) : a(pa), b(pb) {}

  int Width() const { return b.x - a.x; }
  int Height() const { return b.y - a.y; }
  bool Empty() const { return a.x >= b.x || a.y >= b.y; }
  bool Contains(Point p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }
  Rect Intersect(const Rect& r) const {
    return {std::max(a.x, r.a.x), std::max(a.y, r.a.y), std::min(b.x, r.b.x), std::min(b.y, r.b.y)};
  }
  Rect Moved(int dx, int dy) const { return {a.x + dx, a.y + dy, b.x + dx, b.y + dy}; }
  Rect Grown(int dx, int dy) const { return {a.x - dx, a.y - dy, b.x + dx, b.y + dy}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace tui
