// The texts hobrin-dump shows, whichever form it writes: names as readable
// UTF-8 (control bytes in caret form, since the files may be damaged), JSON
// strings, and the last-call time as a date and time in the host's zone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hobrin_dump {

// CP437 text from a record as UTF-8, control bytes in caret form (^[).
std::string ReadableUtf8(std::string_view cp437);

// `utf8` as a JSON string, quotes included.
std::string JsonString(std::string_view utf8);

// "1994-03-07 09:22:43 CET": a count of seconds since 1970 as the host's
// zone (TZ, else the host's own) tells it.
std::string LocalTimeText(std::int64_t seconds_since_1970);

}  // namespace hobrin_dump
