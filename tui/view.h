// The base of everything on the screen: a rectangle owned by a group, drawn
// on request and offered events.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "tui/backend/cell_buffer.h"
#include "tui/draw_buffer.h"
#include "tui/event.h"
#include "tui/geometry.h"
#include "tui/palette.h"

namespace tui {

class Application;
class Group;

// Option flags, the PC values. Selectable, pre- and post-process and the
// centring are acted on; top-select, buffered and version-2.0 are carried
// only because they belong to a window's and a dialog's option word.
inline constexpr std::uint16_t kOfSelectable = 0x0001;
inline constexpr std::uint16_t kOfTopSelect = 0x0002;
inline constexpr std::uint16_t kOfPreProcess = 0x0010;
inline constexpr std::uint16_t kOfPostProcess = 0x0020;
inline constexpr std::uint16_t kOfBuffered = 0x0040;
inline constexpr std::uint16_t kOfCenterX = 0x0100;
inline constexpr std::uint16_t kOfCenterY = 0x0200;
inline constexpr std::uint16_t kOfCentered = kOfCenterX | kOfCenterY;
inline constexpr std::uint16_t kOfVersion20 = 0x1000;

class View {
 public:
  explicit View(const Rect& bounds);
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Bounds in the owner's coordinates.
  Rect Bounds() const { return {origin_, origin_ + size_}; }
  Rect Extent() const { return {Point{}, size_}; }
  Point Origin() const { return origin_; }
  Point Size() const { return size_; }
  void SetBounds(const Rect& bounds);
  void MoveTo(Point origin) { origin_ = origin; }

  std::uint16_t options = 0;
  bool visible = true;
  bool shadow = false;  // drawn with a shadow to the right and below

  Group* Owner() const { return owner_; }
  Application* TheApplication() const;
  bool IsSelectable() const { return (options & kOfSelectable) != 0; }
  // The owner's current view.
  bool IsSelected() const;
  // Selected in every group up to the top: keys go here.
  bool IsFocused() const;
  // Makes this view its owner's current one, if it can take the focus.
  void Select();

  virtual void Draw();
  virtual void HandleEvent(Event& event);
  // Dialog data: the bytes this view moves in and out of a data record.
  virtual std::size_t DataSize() const { return 0; }
  virtual void GetData(std::span<std::uint8_t> /*out*/) const {}
  virtual void SetData(std::span<const std::uint8_t> /*in*/) {}
  // Where the cursor stands in this view when it has the focus.
  virtual std::optional<Point> Cursor() const { return std::nullopt; }
  // Told when the view becomes (or stops being) its owner's current view.
  virtual void OnSelect(bool /*selected*/) {}
  // A window names the colour set of what it holds.
  virtual std::optional<DialogColorSet> OwnColorSet() const { return std::nullopt; }

  void ClearEvent(Event& event) const { event.ClearEvent(this); }
  // Queues an event for the event loop (dropped outside an application).
  void PutEvent(const Event& event) const;

  Point MakeGlobal(Point local) const;
  Point MakeLocal(Point global) const;
  bool ContainsMouse(const Event& event) const;

  ScreenColors ScreenColorsInUse() const;
  const AppColors& AppScheme() const;
  const DialogColors& DialogScheme() const;

  // Writes `buffer` to rows y..y+h-1 from column x, clipped to this view
  // and everything that owns it.
  void WriteLine(int x, int y, int h, const DrawBuffer& buffer);
  void WriteRow(int y, const DrawBuffer& buffer) { WriteLine(0, y, 1, buffer); }
  // Changes the attribute of the cells of `local`, clipped by the owners
  // only: shadows lie outside the view itself.
  void WriteAttrs(const Rect& local, std::uint8_t attr);
  // Draws a view that belongs to no group into `target`, at its bounds.
  void DrawTo(CellBuffer& target);

 protected:
  // The surface the top-level view draws on.
  void SetTarget(CellBuffer* target) { target_ = target; }

 private:
  friend class Group;
  enum class Clip { kViewAndOwners, kOwnersOnly };
  // Calls `fn` for each cell of the surface under `local` that the clipping
  // leaves, with the cell's point in this view's coordinates.
  void ForEachTargetCell(const Rect& local, Clip clip, const std::function<void(Cell&, Point)>& fn);

  Group* owner_ = nullptr;
  Point origin_;
  Point size_;
  CellBuffer* target_ = nullptr;
};

}  // namespace tui
