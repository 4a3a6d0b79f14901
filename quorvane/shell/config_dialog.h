// The configuration dialog: edits the settings and saves FList.cnf every
// time it closes.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "common/record_layout.h"
#include "common/short_string.h"
#include "quorvane/core/list_settings.h"
#include "quorvane/core/setting_values.h"
#include "tui/application.h"
#include "tui/dialog.h"

namespace quorvane {

// The record moved into and out of the dialog: one short string per input
// line, in the order the lines are inserted.
struct ConfigData {
  common::ShortString<40> BoardsPath;
  common::ShortString<50> HeaderFile;
  common::ShortString<40> ClrListPath;
  common::ShortString<40> MsgListPath;
  common::ShortString<3> NewFileDays;  // decimal text
};

// Dialog options: the defaults, centred both ways.
inline constexpr std::uint16_t kCentredDialogOptions = tui::kDialogDefaultOptions | tui::kOfCentered;
static_assert(kCentredDialogOptions == 0x1343);

ConfigData ConfigDataFrom(const ListSettings& settings);
// The four strings and the days field's number into `settings`; nothing
// else of it changes.
void TakeConfigData(const ConfigData& data, ListSettings& settings);
// The days field's text is read by DaysFromText (core/setting_values.h),
// the rule the command line's --set shares.

// The dialog with its controls, not yet filled.
std::unique_ptr<tui::Dialog> MakeConfigDialog();
// Builds, fills from `settings` and runs the dialog on `app`'s desktop,
// takes the values over into `settings` and saves them.
void ConfigDialog(tui::Application& app, ListSettings& settings);

}  // namespace quorvane

BBS_RECORD_LAYOUT(quorvane::ConfigData, 178, common::At(0, &quorvane::ConfigData::BoardsPath),
                  common::At(41, &quorvane::ConfigData::HeaderFile), common::At(92, &quorvane::ConfigData::ClrListPath),
                  common::At(133, &quorvane::ConfigData::MsgListPath),
                  common::At(174, &quorvane::ConfigData::NewFileDays));
