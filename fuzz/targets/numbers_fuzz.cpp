// Number texts, both rules, against the model: the conversion of a field
// (anything invalid is 0, low 16 bits kept) and the reading from a text file
// (the first token; an invalid one, and only that, is error 106). The output
// forms have their widths and read back as the number they show.
#include <cstring>

#include "common/line_reader.h"
#include "common/numbers.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/text_model.h"
#include "hobrin/core/text_numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  const auto model = fuzz::NumberModel(text);
  fuzz::Check(common::ParseInt32(text) == model, "a text converts as the model converts it");
  fuzz::Check(hobrin::ConvertNumber(text) == fuzz::Low16(model.value_or(0)), "a field's number, or 0");

  fuzz::TextModel tokens(text);
  const auto token = tokens.ReadToken();
  const auto expected = token ? fuzz::NumberModel(*token) : std::optional<std::int32_t>(0);
  common::StringLineReader in(text);
  std::int32_t read = 0;
  const bool failed = fuzz::RaisesRunError([&] { read = hobrin::ReadNumber(in, "door.sys"); });
  fuzz::Check(failed == !expected.has_value(), "error 106 exactly when the token is not a number");
  if (!failed) fuzz::Check(read == *expected, "the number read is the token's");

  if (size < 9) return 0;
  std::int64_t wide;
  std::memcpy(&wide, data, sizeof wide);
  const auto v = static_cast<std::int32_t>(wide);
  const std::size_t width = data[8] % 16;
  const std::string plain = common::Decimal(v);
  fuzz::Check(common::ParseInt32(plain) == v, "a number's decimal form reads back");
  const std::string padded = common::PadLeft(v, width), zeros = common::ZeroPad(v, width);
  fuzz::Check(padded.size() == std::max(width, plain.size()), "right-aligned in its width, or whole");
  fuzz::Check(zeros.size() == std::max(width, plain.size()), "zero-filled to its width, or whole");
  fuzz::Check(common::ParseInt32(padded) == v && common::ParseInt32(zeros) == v, "both forms read back");
  fuzz::Check(common::PadLeft(wide, 0) == std::to_string(wide), "a wide number is printed whole");
  return 0;
}
