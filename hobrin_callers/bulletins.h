// The last-callers bulletins for the BBS to show: CALLERS.MSG, plain CP437
// in a box of line-drawing characters, and CALLERS.CLR, the same box in ANSI
// colour for ANSI terminals, in the manner of Quorvane's TOP10.MSG and
// TOP10.CLR. Lines end CR LF; no line is wider than 79 columns.
#pragma once

#include <string>

#include "hobrin_callers/call_list.h"

namespace hobrin_callers {

struct ShowRequest {
  std::size_t count = 15;  // the number asked for, in the title
  bool places = true;      // false: no place column, and no place anywhere
};

std::string CallersMsgText(const CallList& list, const ShowRequest& show);
std::string CallersClrText(const CallList& list, const ShowRequest& show);

}  // namespace hobrin_callers
