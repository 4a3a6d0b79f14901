// Texts of the BBS's files made fit for today's readers: CP437 to UTF-8
// through the one table, control bytes shown in caret form (never passed
// through), then escaped for the form they go into.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace quorvane {

// "^[" for ESC and so on (common/escaped_text.h), every other code as the
// glyph CP437 shows for it. The forms below escape what is shown, caret
// forms included (1Ch shows as a caret and a backslash).
std::string SafeUtf8(std::string_view cp437);
void AppendSafeUtf8(std::string& out, std::string_view cp437);
// The same, escaped for a JSON string (without the quotation marks).
void AppendJsonText(std::string& out, std::string_view cp437);
// The same, escaped for HTML text and attribute values.
void AppendHtmlText(std::string& out, std::string_view cp437);

// The most bytes one code becomes in each form: a glyph's three of UTF-8,
// 1Ch's caret form in JSON with its backslash escaped ("^\\"), a quotation
// mark in HTML ("&quot;").
inline constexpr std::size_t kMostUtf8BytesPerCode = 3;
inline constexpr std::size_t kMostJsonBytesPerCode = 3;
inline constexpr std::size_t kMostHtmlBytesPerCode = 6;
// AppendJsonText for a writer with a buffer of its own: writes at `out`,
// which has room for kMostJsonBytesPerCode bytes a code of `cp437`, and
// returns the end of what it wrote.
char* PutJsonText(char* out, std::string_view cp437);

// "YYYY-MM-DD" of a stored "MM-DD-YY" when it names a day of the calendar,
// read as the new-file rule reads it (CalendarDay in new_file_rule.h).
std::optional<std::string> IsoDate(const std::array<std::uint8_t, 8>& file_date);
// The same into `text`, for the exports' million dates; false, and `text`
// untouched, when the stored date names no day.
inline constexpr std::size_t kIsoDateChars = 10;
bool PutIsoDate(const std::array<std::uint8_t, 8>& file_date, char (&text)[kIsoDateChars]);
// "2026-12-25T03:15:07+01:00": the local date and time of `clock` with the
// zone's offset from UTC at that moment.
std::string IsoMoment(const platform::DosDateTime& clock);

}  // namespace quorvane
