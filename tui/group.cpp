#include "tui/group.h"

#include <algorithm>

namespace tui {

Group::Group(const Rect& bounds) : View(bounds) {}

Group::~Group() = default;

void Group::Recentre(View& child) const {
  Point at = child.Origin();
  if (child.options & kOfCenterX) at.x = (Size().x - child.Size().x) / 2;
  if (child.options & kOfCenterY) at.y = (Size().y - child.Size().y) / 2;
  child.MoveTo(at);
}

View* Group::Insert(std::unique_ptr<View> view) {
  View* raw = view.get();
  raw->owner_ = this;
  Recentre(*raw);
  children_.push_back(std::move(view));
  return raw;
}

std::unique_ptr<View> Group::Remove(View* view) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& p) { return p.get() == view; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<View> out = std::move(*it);
  children_.erase(it);
  if (current_ == view) current_ = nullptr;
  out->owner_ = nullptr;
  return out;
}

void Group::SetCurrent(View* view) {
  if (current_ == view) return;
  View* const old = current_;
  current_ = view;
  if (old) old->OnSelect(false);
  if (view) view->OnSelect(true);
}

bool Group::SelectNext(bool backwards) {
  const int n = static_cast<int>(children_.size());
  if (n == 0) return false;
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (children_[static_cast<std::size_t>(i)].get() == current_) start = i;
  if (start < 0) start = backwards ? 0 : n - 1;
  for (int step = 1; step <= n; ++step) {
    const int i = ((start + (backwards ? -step : step)) % n + n) % n;
    View* v = children_[static_cast<std::size_t>(i)].get();
    if (v->IsSelectable() && v->visible) {
      SetCurrent(v);
      return true;
    }
  }
  return false;
}

bool Group::FocusFirst() {
  SetCurrent(nullptr);
  return SelectNext(false);
}

void Group::Draw() {
  for (const auto& child : children_) {
    if (!child->visible) continue;
    child->Draw();
    if (child->shadow) {
      // Two columns to the right, one row below, as on the PC screen.
      const Rect b = child->Bounds();
      WriteAttrs({b.b.x, b.a.y + 1, b.b.x + 2, b.b.y + 1}, AppScheme().shadow);
      WriteAttrs({b.a.x + 2, b.b.y, b.b.x, b.b.y + 1}, AppScheme().shadow);
    }
  }
}

void Group::DispatchFocused(Event& event) {
  phase_ = Phase::kPreProcess;
  for (std::size_t i = 0; i < children_.size() && event.kind != kEvNothing; ++i) {
    View* v = children_[i].get();
    if ((v->options & kOfPreProcess) && v != current_) v->HandleEvent(event);
  }
  phase_ = Phase::kFocused;
  if (current_ && event.kind != kEvNothing) current_->HandleEvent(event);
  phase_ = Phase::kPostProcess;
  for (std::size_t i = 0; i < children_.size() && event.kind != kEvNothing; ++i) {
    View* v = children_[i].get();
    if ((v->options & kOfPostProcess) && v != current_) v->HandleEvent(event);
  }
  phase_ = Phase::kFocused;
}

void Group::HandleEvent(Event& event) {
  if (event.kind & kEvMouse) {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
      if ((*it)->ContainsMouse(event)) {
        (*it)->HandleEvent(event);
        return;
      }
    }
    return;
  }
  if (event.kind == kEvBroadcast) {
    for (std::size_t i = 0; i < children_.size() && event.kind != kEvNothing; ++i) children_[i]->HandleEvent(event);
    return;
  }
  if (event.kind != kEvNothing) DispatchFocused(event);
}

std::size_t Group::DataSize() const {
  std::size_t n = 0;
  for (const auto& child : children_) n += child->DataSize();
  return n;
}

void Group::GetData(std::span<std::uint8_t> out) const {
  std::size_t at = 0;
  for (const auto& child : children_) {
    const std::size_t n = child->DataSize();
    if (at + n > out.size()) return;
    child->GetData(out.subspan(at, n));
    at += n;
  }
}

void Group::SetData(std::span<const std::uint8_t> in) {
  std::size_t at = 0;
  for (const auto& child : children_) {
    const std::size_t n = child->DataSize();
    if (at + n > in.size()) return;
    child->SetData(in.subspan(at, n));
    at += n;
  }
}

std::optional<Point> Group::Cursor() const {
  if (!current_) return std::nullopt;
  auto c = current_->Cursor();
  if (!c) return std::nullopt;
  if (!current_->Extent().Contains(*c)) return std::nullopt;
  return *c + current_->Origin();
}

}  // namespace tui
