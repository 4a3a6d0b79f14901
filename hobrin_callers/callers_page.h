// The list as a self-contained web page: no script, no outside file, light
// and dark by the reader's choice, a table that scrolls on its own on a
// narrow phone screen.
#pragma once

#include <string>

#include "hobrin_callers/bulletins.h"

namespace hobrin_callers {

std::string CallersPage(const CallList& list, const ShowRequest& show);

}  // namespace hobrin_callers
