// The list as a JSON document, for a web site's own pages; its shape is in
// man/hobrin-callers.1.
#pragma once

#include <string>

#include "hobrin_callers/bulletins.h"

namespace hobrin_callers {

std::string CallersJson(const CallList& list, const ShowRequest& show);

}  // namespace hobrin_callers
