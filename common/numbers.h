// Number texts: the conversion used for typed and stored fields, and the
// fixed-width decimal forms of the output files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// Leading blanks, an optional sign, then decimal digits or "$" and hex
// digits, and nothing after. Decimal must fit a longint; hex is a pattern of
// at most 32 bits ("$FFFFFFFF" is -1). Anything else fails.
std::optional<std::int32_t> ParseInt32(std::string_view text);

std::string Decimal(std::int64_t v);
// The same forms appended to `out`, for writers of many lines.
void AppendPadLeft(std::string& out, std::int64_t v, std::size_t width);
void AppendZeroPad(std::string& out, std::int64_t v, std::size_t width);
// Right-aligned in `width` columns, leading spaces; a wider number is whole.
std::string PadLeft(std::int64_t v, std::size_t width);
// Right-aligned with leading zeros (negative numbers keep their sign first).
std::string ZeroPad(std::int64_t v, std::size_t width);
// Left-aligned text filled with spaces on the right; longer text is whole.
std::string PadRight(std::string_view text, std::size_t width);

}  // namespace common
