// door.sys as a call reads it, held field by field against the plain model:
// the speed from the first token from line 2 on (an invalid one, and only
// that, is error 106), then name, place and phone lines cut to their
// fields, the phone groups, and line 26 as the user number, exactly as read.
#include "common/line_reader.h"
#include "fuzz/support/fuzz_check.h"
#include "fuzz/support/text_model.h"
#include "hobrin/core/caller_data.h"
#include "hobrin/core/text_numbers.h"

namespace {

std::string Deleted(std::string text, std::size_t from1, std::size_t count) {
  if (from1 >= 1 && from1 <= text.size()) text.erase(from1 - 1, std::min(count, text.size() - (from1 - 1)));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);

  fuzz::TextModel model(text);
  model.SkipLine();
  const auto speed_token = model.ReadToken();
  const auto speed = speed_token ? fuzz::NumberModel(*speed_token) : std::optional<std::int32_t>(0);

  common::StringLineReader in(text);
  hobrin::CallerData caller;
  const bool failed = fuzz::RaisesRunError([&] { caller = hobrin::ReadDropFile(in, "door.sys"); });
  fuzz::Check(failed == !speed.has_value(), "error 106 exactly when the speed is not a number");
  if (failed) return 0;

  model.SkipLine();
  for (int line = 3; line <= 9; ++line) model.SkipLine();
  const std::string name = model.ReadLine(30), city = model.ReadLine(38), phone = model.ReadLine(12);
  for (int line = 13; line <= 25; ++line) model.SkipLine();
  const std::string user_number = model.ReadLine(255);

  fuzz::Check(caller.ConnectionValue == static_cast<std::uint16_t>(static_cast<std::uint32_t>(*speed)),
              "the speed's low 16 bits");
  fuzz::Check(caller.CallerName == name && caller.CallerName.size() <= 30, "line 10 within 30 characters");
  fuzz::Check(caller.CallerCity == city && caller.CallerCity.size() <= 38, "line 11 within 38 characters");
  fuzz::Check(caller.UserNumberText == user_number, "line 26 exactly as read");
  const auto group = [](const std::string& t) { return fuzz::Low16(fuzz::NumberModel(t).value_or(0)); };
  fuzz::Check(caller.PhoneGroupA == group(Deleted(Deleted(phone, 1, 4), 4, 5)), "phone group A, characters 5 to 7");
  fuzz::Check(caller.PhoneGroupB == group(Deleted(phone, 1, 8)), "phone group B, characters 9 to 12");
  fuzz::Check(hobrin::ConvertNumber(caller.UserNumberText.view()) == group(user_number), "the user record number");
  return 0;
}
