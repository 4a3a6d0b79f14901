// TOP10.MSG (plain) and TOP10.CLR (ANSI colour) from the top-10 table.
#pragma once

#include <string>

#include "quorvane/core/top_table.h"

namespace quorvane {

void WriteTopLists();

// The whole contents of each file, for the writer and its tests.
std::string TopMsgText(const TopTable& table);
std::string TopClrText(const TopTable& table);

}  // namespace quorvane
