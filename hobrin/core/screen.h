// The texts the program shows on the console.
#pragma once

#include <string_view>

#include "hobrin/core/history_records.h"

namespace hobrin {

inline constexpr std::string_view kProductLine = "Hobrin Ver. 1.0";

// Row 5: the product line, in the colours the console started with; row 7
// cleared; light grey from here on.
void ShowBanner();
// Row 7 from column 15 on, before a remote call's lines.
void ClearCallLine();
// Rows 7 to 12 of a remote logon, then the cursor at column 15 of row 14.
void ShowLogonLines(const HistoryRecord& record);
void ShowLogoffLine();

}  // namespace hobrin
