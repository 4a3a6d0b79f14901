// Whether the C library can read a TZ value: a zone of the host's zone
// database (Europe/Berlin, CET, a file's path) or a POSIX rule
// (CET-1CEST,M3.5.0,M10.5.0/3, EST05EDT). A value it cannot read silently
// gives UTC, so a run says so once.
#pragma once

#include <string_view>

namespace hobrin {

// The POSIX form: std offset [dst [offset] [,start[/time],end[/time]]].
bool IsPosixZoneRule(std::string_view tz);
// A POSIX rule, or a regular file of the zone database (TZDIR, else
// /usr/share/zoneinfo) or at an absolute path; a leading ':' asks for the
// file alone. Empty means UTC and is readable.
bool IsReadableZone(std::string_view tz);
// One line on standard error, once a run, when TZ is set to a value that is
// neither and that the C library therefore reads as UTC.
void HintUnreadableZone();

}  // namespace hobrin
