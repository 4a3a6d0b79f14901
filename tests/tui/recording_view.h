// A view that notes every event it is offered, for tests of dispatch.
#pragma once

#include <string>
#include <vector>

#include "tui/view.h"

namespace tuitest {

class RecordingView : public tui::View {
 public:
  RecordingView(std::string name, std::vector<std::string>* log, std::uint16_t opts, bool handles = false)
      : View({0, 0, 1, 1}), name_(std::move(name)), log_(log), handles_(handles) {
    options = opts;
  }
  void HandleEvent(tui::Event& event) override {
    log_->push_back(name_);
    if (handles_) ClearEvent(event);
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
  bool handles_;
};

}  // namespace tuitest
