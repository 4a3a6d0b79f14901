// Findings about DOS names that both programs' checks make alike: the text
// for a name that cannot be opened (an unmapped drive said plainly), what to
// do about it, names that match several host files, and control bytes.
#pragma once

#include <string>
#include <string_view>

#include "platform/finding.h"

namespace platform {

// "cannot be opened: " and `reason`, or "...: drive X: is not mapped", or
// "...: DOSDRIVE_X names /folder, which does not exist".
std::string CannotOpenText(std::string_view dos_name, const std::string& reason);
// `fix`, unless the name's drive leads to no host folder: then which
// DOSDRIVE_ to set.
std::string FixForName(std::string_view dos_name, const std::string& fix);
// What to do about a file that could not be opened for reading, as
// `failure` says why: `fix` when it is not there (FixForName's), how to let
// `user` read it when it is there but access is denied, and to move a
// folder of that name away.
std::string FixForUnopened(std::string_view dos_name, const Failure& failure, const std::string& fix,
                           std::string_view user);
// A warning when `dos_name` matches several host files but for letter case.
void LookAtLetterCase(std::string_view dos_name, const std::string& shown, Findings& out);
// A byte below 20h, or 7Fh.
bool HoldsControlBytes(std::string_view text);
// The same, NUL aside: a NUL has findings of its own, and must not hide an
// escape sequence beside it.
bool HoldsControlBytesBesideNul(std::string_view text);

}  // namespace platform
