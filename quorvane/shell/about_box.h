// The about box: the product line in its own colour and an OK button.
#pragma once

#include <memory>

#include "tui/application.h"
#include "tui/dialog.h"

namespace quorvane {

inline constexpr std::uint8_t kProductLineColor = 0x3E;  // yellow on cyan

std::unique_ptr<tui::Dialog> MakeAboutBox();
// Runs the about box on `app`'s desktop until it is closed.
void AboutBox(tui::Application& app);

}  // namespace quorvane
