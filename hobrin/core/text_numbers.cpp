#include "hobrin/core/text_numbers.h"

#include "common/numbers.h"
#include "platform/runtime_error.h"

namespace hobrin {

std::int32_t ReadNumber(common::LineReader& in, std::string_view file, std::source_location where) {
  return TryReadNumber(in, file, where).value_or(0);
}

std::optional<std::int32_t> TryReadNumber(common::LineReader& in, std::string_view file, std::source_location where) {
  const auto token = in.ReadToken();
  if (!token) return std::nullopt;
  const auto value = common::ParseInt32(*token);
  if (!value)
    platform::RunError(platform::dos_error::kInvalidNumber, platform::IoOperation::kReadNumber, file,
                       "\"" + *token + "\" is not a number", where);
  return *value;
}

std::int16_t ConvertNumber(std::string_view text) {
  const auto value = common::ParseInt32(text);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value.value_or(0))));
}

}  // namespace hobrin
