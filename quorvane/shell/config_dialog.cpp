#include "quorvane/shell/config_dialog.h"

#include <array>

#include "common/numbers.h"
#include "quorvane/core/product_line.h"
#include "tui/button.h"
#include "tui/commands.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/static_text.h"

namespace quorvane {

ConfigData ConfigDataFrom(const ListSettings& settings) {
  ConfigData data;
  data.BoardsPath = settings.BoardsPath.view();
  data.HeaderFile = settings.HeaderFile.view();
  data.ClrListPath = settings.ClrListPath.view();
  data.MsgListPath = settings.MsgListPath.view();
  data.NewFileDays = common::Decimal(settings.NewFileDays);
  return data;
}

void TakeConfigData(const ConfigData& data, ListSettings& settings) {
  // Assigning keeps the bytes past the new length as they were read.
  settings.BoardsPath = data.BoardsPath.view();
  settings.HeaderFile = data.HeaderFile.view();
  settings.ClrListPath = data.ClrListPath.view();
  settings.MsgListPath = data.MsgListPath.view();
  settings.NewFileDays = DaysFromText(data.NewFileDays.view());
}

std::unique_ptr<tui::Dialog> MakeConfigDialog() {
  using tui::Rect;
  auto d = std::make_unique<tui::Dialog>(Rect(9, 4, 71, 18), "");
  d->color_set = tui::DialogColorSet::kCyan;
  d->options = kCentredDialogOptions;
  d->Make<tui::StaticText>(Rect(7, 1, 52, 2), std::string(kProductLine) + " configuration menu");
  struct Field {
    Rect line;
    int max_length;
    Rect label;
    const char* caption;
  };
  static constexpr Field kFields[] = {
      {{23, 3, 59, 4}, 40, {2, 3, 23, 4}, "Path to FBOARDS.DAT:"},
      {{31, 4, 59, 5}, 50, {2, 4, 31, 5}, "Path and filename of header:"},
      {{28, 5, 59, 6}, 40, {2, 5, 28, 6}, "Path to .CLR TOP 10 File:"},
      {{28, 6, 59, 7}, 40, {2, 6, 28, 7}, "Path to .MSG TOP 10 File:"},
      {{32, 7, 37, 8}, 3, {2, 7, 32, 8}, "Number of days for new files:"},
  };
  for (const Field& f : kFields) {
    auto* line = d->Make<tui::InputLine>(f.line, f.max_length);
    d->Make<tui::Label>(f.label, f.caption, line);
  }
  d->Make<tui::Button>(Rect(25, 11, 35, 13), " ~S~ave ", tui::kCmCancel, tui::kBfNormal);
  return d;
}

void ConfigDialog(tui::Application& app, ListSettings& settings) {
  ConfigData data = ConfigDataFrom(settings);
  std::unique_ptr<tui::Group> dialog = MakeConfigDialog();
  dialog->FocusFirst();
  std::array<std::uint8_t, common::RecordSize<ConfigData>()> bytes{};
  common::Encode(data, bytes);
  dialog->SetData(bytes);
  // Save, Esc and the close icon all end it with cancel; how is not asked.
  app.ExecView(dialog);
  dialog->GetData(bytes);
  dialog.reset();
  common::Decode(std::span<const std::uint8_t>(bytes), data);
  TakeConfigData(data, settings);
  SaveSettings(settings);
}

}  // namespace quorvane
