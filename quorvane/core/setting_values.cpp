#include "quorvane/core/setting_values.h"

#include "common/ascii_case.h"
#include "common/escaped_text.h"
#include "common/numbers.h"

namespace quorvane {
namespace {

// The string fields, with the characters their dialog lines take.
struct PathField {
  std::string_view name;
  std::size_t dialog_length;
  common::ShortString<40> ListSettings::*field40;
  common::ShortString<50> ListSettings::*field50;
};

constexpr PathField kPaths[] = {
    {"BoardsPath", 40, &ListSettings::BoardsPath, nullptr},
    {"HeaderFile", 50, nullptr, &ListSettings::HeaderFile},
    {"ClrListPath", 40, &ListSettings::ClrListPath, nullptr},
    {"MsgListPath", 40, &ListSettings::MsgListPath, nullptr},
};
constexpr std::size_t kDaysLength = 3;

const PathField* PathNamed(std::string_view name) {
  for (const PathField& p : kPaths)
    if (p.name == name) return &p;
  return nullptr;
}

std::string_view Stored(const ListSettings& s, const PathField& p) {
  return p.field40 ? (s.*p.field40).view() : (s.*p.field50).view();
}

}  // namespace

std::optional<std::string_view> SettingNamed(std::string_view name) {
  for (const std::string_view known : kSettingNames)
    if (common::AsciiUpper(std::string(name)) == common::AsciiUpper(std::string(known))) return known;
  return std::nullopt;
}

std::uint8_t DaysFromText(std::string_view text) {
  const auto value = common::ParseInt32(text);
  return value ? static_cast<std::uint8_t>(static_cast<std::uint32_t>(*value) & 0xFF) : 0;
}

std::string SettingText(const ListSettings& settings, std::string_view name) {
  if (const PathField* p = PathNamed(name)) return std::string(Stored(settings, *p));
  return common::Decimal(settings.NewFileDays);
}

std::optional<std::string> SettingValueProblem(std::string_view name, std::string_view cp437_text) {
  const PathField* p = PathNamed(name);
  const std::size_t most = p ? p->dialog_length : kDaysLength;
  if (cp437_text.size() > most)
    return std::string(name) + " holds at most " + std::to_string(most) + " characters; this is " +
           std::to_string(cp437_text.size());
  for (std::size_t i = 0; i < cp437_text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(cp437_text[i]);
    if (byte < 0x20 || byte == 0x7F)
      return std::string(name) + " cannot hold the control byte " +
             common::EscapeControlBytes(cp437_text.substr(i, 1)) + " (character " + std::to_string(i + 1) + ")";
  }
  if (p) return std::nullopt;
  const auto days = common::ParseInt32(cp437_text);
  if (!days || *days < 0 || *days > 255) return std::string(name) + " must be a whole number of days from 0 to 255";
  return std::nullopt;
}

void PutSetting(ListSettings& settings, std::string_view name, std::string_view cp437_text) {
  // Assigning keeps the bytes past the new length as they were read, as the
  // dialog's closing does.
  if (const PathField* p = PathNamed(name)) {
    if (p->field40) settings.*p->field40 = cp437_text;
    else settings.*p->field50 = cp437_text;
    return;
  }
  settings.NewFileDays = DaysFromText(cp437_text);
}

std::string SettingsListing(const ListSettings& settings) {
  std::string text;
  for (const std::string_view name : kSettingNames)
    text += std::string(name) + "=" + common::EscapeControlBytes(SettingText(settings, name)) + "\n";
  return text;
}

}  // namespace quorvane
