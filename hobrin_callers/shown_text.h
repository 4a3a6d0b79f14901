// The record's texts as each output shows them: control bytes always in
// caret form ("^["), so a damaged or hostile name can move no cursor and
// change no colour on a caller's screen; CP437 kept for the bulletins,
// UTF-8 (escaped for the form) for the page and the JSON document.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "hobrin_callers/call_list.h"

namespace hobrin_callers {

// CP437 with control bytes in caret form, cut to at most `width` characters
// (never inside a caret pair) and filled with spaces to `width`.
std::string Cell(std::string_view cp437, std::size_t width);

// UTF-8 of the CP437 text, control bytes in caret form.
std::string Utf8(std::string_view cp437);
void AppendJsonString(std::string& out, std::string_view cp437);  // with its quotation marks
void AppendHtml(std::string& out, std::string_view cp437);

// "2:280/1" (".7" for a point) of a mailer's session; nothing for zone 0,
// where the words may be a caller's phone groups.
std::string MailAddress(const hobrin::HistoryRecord& r);

// Kilobytes rounded to the nearest (halves away from zero); minutes rounded up.
std::int64_t Kilobytes(std::int32_t bytes);
std::int64_t Minutes(std::uint16_t seconds);

}  // namespace hobrin_callers
