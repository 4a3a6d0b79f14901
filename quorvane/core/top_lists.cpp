#include "quorvane/core/top_lists.h"

#include "common/numbers.h"
#include "platform/dos_path.h"
#include "platform/text_file.h"
#include "quorvane/core/list_settings.h"
#include "quorvane/core/product_line.h"

namespace quorvane {
namespace {

using platform::AppendLine;

constexpr char kBar = '\xB3';
const std::string kEsc = "\x1b";

std::string Run(char c, std::size_t n) { return std::string(n, c); }

// The three frame lines differ only in their corner and tee characters.
std::string Frame(char left, char tee, char right) {
  const char h = '\xCD';
  return std::string(1, left) + Run(h, 12) + tee + Run(h, 3) + tee + Run(h, 40) + right;
}

// One row per filled slot, whatever the file is called.
template <class RowFn>
void Rows(const TopTable& table, RowFn row) {
  for (const TopEntry& slot : table.Filled()) row(slot);
}

}  // namespace

std::string TopMsgText(const TopTable& table) {
  std::string out;
  const std::string margin(9, ' ');
  AppendLine(out, "");
  AppendLine(out, Run(' ', 32) + "TOP 10 Files");
  AppendLine(out, "");
  AppendLine(out, margin + Frame('\xD5', '\xD1', '\xB8'));
  AppendLine(out, margin + kBar + "Filename" + Run(' ', 4) + kBar + "DL " + kBar + "Area" + Run(' ', 36) + kBar);
  AppendLine(out, margin + Frame('\xC6', '\xD8', '\xB5'));
  Rows(table, [&](const TopEntry& e) {
    AppendLine(out, margin + kBar + e.Name.str() + kBar + common::PadLeft(e.Downloads, 3) + kBar +
                        common::PadRight(e.Area.view(), 40) + kBar);
  });
  AppendLine(out, margin + Frame('\xD4', '\xCF', '\xBE'));
  AppendLine(out, "");
  AppendLine(out, Run(' ', 18) + "Created by " + QuotedProductLine());
  AppendLine(out, "");
  return out;
}

std::string TopClrText(const TopTable& table) {
  std::string out;
  const std::string margin = kEsc + "[9C";
  const std::string green = kEsc + "[32m", magenta = kEsc + "[35m", white = kEsc + "[37m";
  AppendLine(out, kEsc + "[40m" + kEsc + "[2J" + kEsc + "[40m");
  AppendLine(out, margin + kEsc + "[41m" + Run(' ', 24) + kEsc + "[0;1;33;41m" + "TOP 10 FILES" + Run(' ', 23) + kEsc +
                      "[40m");
  AppendLine(out, "");
  AppendLine(out, margin + green + Frame('\xD5', '\xD1', '\xB8'));
  AppendLine(out, margin + kBar + magenta + "Filename" + Run(' ', 4) + green + kBar + magenta + "DL " + green + kBar +
                      magenta + "Area" + kEsc + "[36C" + green + kBar);
  AppendLine(out, margin + Frame('\xC6', '\xD8', '\xB5'));
  Rows(table, [&](const TopEntry& e) {
    AppendLine(out, margin + kBar + white + e.Name.str() + green + kBar + white + common::PadLeft(e.Downloads, 3) +
                        green + kBar + white + common::PadRight(e.Area.view(), 40) + green + kBar);
  });
  AppendLine(out, margin + Frame('\xD4', '\xCF', '\xBE'));
  AppendLine(out, "");
  AppendLine(out, kEsc + "[18C" + kEsc + "[33m" + "Created by " + QuotedProductLine());
  AppendLine(out, "");
  return out;
}

void WriteTopLists(platform::StagedOutputs& outputs, const ListSettings& settings, const TopTable& table) {
  const auto write = [&outputs](const std::string& name, const std::string& text, const char* setting) {
    platform::RefuseNulName(name, platform::IoOperation::kCreate, setting);
    platform::TextOutput out;
    out.CreateStaged(outputs, name);
    out.Write(text);
    out.Close();
  };
  // TOP10.MSG is complete and closed before TOP10.CLR is begun.
  write(settings.MsgListPath.str() + "TOP10.MSG", TopMsgText(table), "the setting MsgListPath");
  write(settings.ClrListPath.str() + "TOP10.CLR", TopClrText(table), "the setting ClrListPath");
}

}  // namespace quorvane
