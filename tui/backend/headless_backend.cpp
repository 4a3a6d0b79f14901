/*
 * Plays a queued script in place of a keyboard and keeps the last presented screen for tests to
 * read. The Push methods append steps, and Next consumes them in order until one yields input.
 */
#include "tui/backend/headless_backend.h"

namespace tui {

HeadlessBackend::HeadlessBackend(int width, int height, ScreenColors colors)
    : size_{width, height}, colors_(colors), screen_(width, height) {}

void HeadlessBackend::Push(const Event& event) { script_.emplace_back(event); }

void HeadlessBackend::PushKey(std::uint16_t code) { Push(Event::Key(code)); }

void HeadlessBackend::PushText(std::string_view cp437) {
  // The cast keeps bytes above 0x7F from turning negative where char is signed.
  for (const char c : cp437) Push(Event::Char(static_cast<std::uint8_t>(c)));
}

void HeadlessBackend::PushClick(Point where) {
  Push(Event::Mouse(kEvMouseDown, where));
  Push(Event::Mouse(kEvMouseUp, where));
}

void HeadlessBackend::PushResize(int width, int height) { script_.emplace_back(Resize{width, height}); }

void HeadlessBackend::PushStep(std::function<void()> step) { script_.emplace_back(std::move(step)); }

void HeadlessBackend::Present(const CellBuffer& screen, std::optional<Point> cursor) {
  screen_ = screen;
  cursor_ = cursor;
  ++presents_;
}

Input HeadlessBackend::Next() {
  while (!script_.empty()) {
    // The step leaves the queue before it runs, so a function may itself push further steps.
    Step step = std::move(script_.front());
    script_.pop_front();
    if (auto* event = std::get_if<Event>(&step)) return {Input::Kind::kEvent, *event};
    if (auto* resize = std::get_if<Resize>(&step)) {
      // The size changes before the resize is reported, because the application then asks
      // ScreenSize for it.
      size_ = {resize->width, resize->height};
      return {Input::Kind::kResized, {}};
    }
    std::get<std::function<void()>>(step)();
  }
  // An exhausted script counts as closed input, which ends the modal loops instead of leaving a
  // test waiting.
  return {Input::Kind::kClosed, {}};
}

}  // namespace tui
