// The two ways numbers are taken from text: read from a text file (an invalid
// number stops the run) and converted from a field already read (an invalid
// one is 0).
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>
#include <string_view>

#include "common/line_reader.h"

namespace hobrin {

// Skips blanks and control bytes, line ends included, then takes the text up
// to the next such byte: a sign and decimal digits, or "$" and hex digits.
// Anything else, or a value outside the longint range, throws
// platform::RunFailure, error 106 naming `file`. The end of the file before a number gives 0.
std::int32_t ReadNumber(common::LineReader& in, std::string_view file,
                        std::source_location where = std::source_location::current());
// The same, telling the end of the file apart from a 0 that is written.
std::optional<std::int32_t> TryReadNumber(common::LineReader& in, std::string_view file,
                                          std::source_location where = std::source_location::current());

// Leading blanks, then a number to the very end of the text; anything else
// is 0. The low 16 bits, signed, as the fields that hold it.
std::int16_t ConvertNumber(std::string_view text);

}  // namespace hobrin
