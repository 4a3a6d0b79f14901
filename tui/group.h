// A view made of views. Children are kept in insertion order, which is also
// the drawing order (later ones on top), the tab order and the order of
// dialog data.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "tui/view.h"

namespace tui {

class Group : public View {
 public:
  // Which pass of a focused event is under way.
  enum class Phase { kFocused, kPreProcess, kPostProcess };

  explicit Group(const Rect& bounds);
  ~Group() override;

  // Takes the view over. A view with centring options is centred in this
  // group as it comes in.
  View* Insert(std::unique_ptr<View> view);
  template <class T, class... Args>
  T* Make(Args&&... args) {
    auto view = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = view.get();
    Insert(std::move(view));
    return raw;
  }
  std::unique_ptr<View> Remove(View* view);
  const std::vector<std::unique_ptr<View>>& Children() const { return children_; }

  View* Current() const { return current_; }
  void SetCurrent(View* view);
  // Moves the focus to the next selectable child in insertion order (or the
  // previous one), wrapping round. False when no child can take it.
  bool SelectNext(bool backwards);
  // The first selectable child in insertion order takes the focus.
  bool FocusFirst();
  Phase CurrentPhase() const { return phase_; }

  void Draw() override;
  // Focused events (keys, commands) go to the children with the pre-process
  // option, then to the current child, then to those with the post-process
  // option, until one marks the event handled; mouse events go to the
  // topmost child under the mouse; broadcasts go to every child.
  void HandleEvent(Event& event) override;
  std::size_t DataSize() const override;
  void GetData(std::span<std::uint8_t> out) const override;
  void SetData(std::span<const std::uint8_t> in) override;
  std::optional<Point> Cursor() const override;

  // Modal execution: ends the loop running this group with `command`.
  void EndModal(std::uint16_t command) { end_state_ = command; }
  const std::optional<std::uint16_t>& EndState() const { return end_state_; }
  void ResetEndState() { end_state_.reset(); }
  bool modal = false;

  // Puts centred children back in the middle, after a size change.
  void Recentre(View& child) const;

 private:
  void DispatchFocused(Event& event);

  std::vector<std::unique_ptr<View>> children_;
  View* current_ = nullptr;
  Phase phase_ = Phase::kFocused;
  std::optional<std::uint16_t> end_state_;
};

}  // namespace tui
