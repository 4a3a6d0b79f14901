#include "tui/view.h"

#include "tui/application.h"
#include "tui/group.h"

namespace tui {

View::View(const Rect& bounds) { SetBounds(bounds); }

View::~View() = default;

void View::SetBounds(const Rect& bounds) {
  origin_ = bounds.a;
  size_ = {bounds.Width() < 0 ? 0 : bounds.Width(), bounds.Height() < 0 ? 0 : bounds.Height()};
}

Application* View::TheApplication() const {
  const View* v = this;
  while (v->owner_) v = v->owner_;
  return dynamic_cast<Application*>(const_cast<View*>(v));
}

bool View::IsSelected() const { return owner_ && owner_->Current() == this; }

bool View::IsFocused() const {
  for (const View* v = this; v->owner_; v = v->owner_)
    if (v->owner_->Current() != v) return false;
  return true;
}

void View::Select() {
  if (owner_ && IsSelectable()) owner_->SetCurrent(this);
}

void View::Draw() {
  DrawBuffer b(size_.x, {' ', DialogScheme().static_text});
  WriteLine(0, 0, size_.y, b);
}

void View::HandleEvent(Event& event) {
  if (event.kind == kEvMouseDown && IsSelectable() && !IsSelected()) Select();
}

void View::PutEvent(const Event& event) const {
  if (Application* app = TheApplication()) app->PutEvent(event);
}

Point View::MakeGlobal(Point local) const {
  for (const View* v = this; v; v = v->owner_) local = local + v->origin_;
  return local;
}

Point View::MakeLocal(Point global) const { return global - MakeGlobal({}); }

bool View::ContainsMouse(const Event& event) const {
  return visible && Extent().Contains(MakeLocal(event.mouse.where));
}

ScreenColors View::ScreenColorsInUse() const {
  if (const Application* app = TheApplication()) return app->Colors();
  return ScreenColors::kColor;
}

const AppColors& View::AppScheme() const { return AppPalette(ScreenColorsInUse()); }

const DialogColors& View::DialogScheme() const {
  DialogColorSet set = DialogColorSet::kGray;
  for (const View* v = this; v; v = v->owner_) {
    if (auto own = v->OwnColorSet()) {
      set = *own;
      break;
    }
  }
  return DialogPalette(ScreenColorsInUse(), set);
}

void View::ForEachTargetCell(const Rect& local, Clip how, const std::function<void(Cell&, Point)>& fn) {
  // Clip to this view (unless asked not to), then to each owner, in screen
  // coordinates.
  Point at = origin_;
  Rect clip = (how == Clip::kViewAndOwners ? Extent().Intersect(local) : local).Moved(origin_.x, origin_.y);
  const View* v = this;
  while (v->owner_) {
    v = v->owner_;
    clip = clip.Intersect(Rect{Point{}, v->size_}).Moved(v->origin_.x, v->origin_.y);
    at = at + v->origin_;
  }
  CellBuffer* target = v->target_;
  if (!target || clip.Empty()) return;
  clip = clip.Intersect({0, 0, target->Width(), target->Height()});
  for (int y = clip.a.y; y < clip.b.y; ++y)
    for (int x = clip.a.x; x < clip.b.x; ++x) fn(target->At(x, y), Point{x - at.x, y - at.y});
}

void View::WriteLine(int x, int y, int h, const DrawBuffer& buffer) {
  ForEachTargetCell({x, y, x + buffer.Width(), y + h}, Clip::kViewAndOwners,
                    [&](Cell& cell, Point p) { cell = buffer[p.x - x]; });
}

void View::WriteAttrs(const Rect& local, std::uint8_t attr) {
  ForEachTargetCell(local, Clip::kOwnersOnly, [attr](Cell& cell, Point) { cell.attr = attr; });
}

void View::DrawTo(CellBuffer& target) {
  Group* const owner = owner_;
  owner_ = nullptr;
  CellBuffer* const previous = target_;
  target_ = &target;
  Draw();
  target_ = previous;
  owner_ = owner;
}

}  // namespace tui
