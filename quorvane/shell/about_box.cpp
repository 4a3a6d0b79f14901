#include "quorvane/shell/about_box.h"

#include "quorvane/core/product_line.h"
#include "quorvane/shell/color_text.h"
#include "quorvane/shell/config_dialog.h"
#include "tui/button.h"
#include "tui/commands.h"

namespace quorvane {

std::unique_ptr<tui::Dialog> MakeAboutBox() {
  auto d = std::make_unique<tui::Dialog>(tui::Rect(18, 6, 61, 17), "");
  d->color_set = tui::DialogColorSet::kCyan;
  d->options = kCentredDialogOptions;
  d->Make<ColorText>(tui::Rect(9, 1, 34, 2), common::ShortString<255>(kProductLine), kProductLineColor);
  d->Make<tui::Button>(tui::Rect(17, 8, 25, 10), " OK ", tui::kCmCancel, tui::kBfNormal);
  return d;
}

void AboutBox(tui::Application& app) {
  std::unique_ptr<tui::Group> box = MakeAboutBox();
  box->FocusFirst();
  app.ExecView(box);
}

}  // namespace quorvane
