// TOP10.MSG (plain) and TOP10.CLR (ANSI colour) from the top-10 table.
#pragma once

#include <string>

#include "platform/staged_outputs.h"
#include "quorvane/core/list_settings.h"
#include "quorvane/core/top_table.h"

namespace quorvane {

// Writes TOP10.MSG, then TOP10.CLR, of `table` beside the current ones, in
// `outputs`, where `settings` place them. Throws platform::RunFailure.
void WriteTopLists(platform::StagedOutputs& outputs, const ListSettings& settings, const TopTable& table);

// The whole contents of each file, for the writer and its tests.
std::string TopMsgText(const TopTable& table);
std::string TopClrText(const TopTable& table);

}  // namespace quorvane
