/*
 * Asks the operator for the two directories, normalizes the answers and has them stored in the
 * executable. RunConfiguration puts each answer into the shared block that Settings() returns, and
 * WriteSettingsBlock takes no argument, so both fields must be set before it is called.
 */
#include "hobrin/configuration.h"

#include "common/ascii_case.h"
#include "hobrin/executable_settings.h"
#include "hobrin/packaged_copy.h"
#include "hobrin/screen.h"
#include "hobrin/settings_block.h"
#include "platform/console.h"
#include "platform/keyboard.h"

namespace hobrin {
namespace {

constexpr std::string_view kFdPrompt = "Please Enter Full Path To FD          : C:\\FD\\";
constexpr std::string_view kBbsPrompt = "Please Enter Full Path To BBS         : C:\\BBS\\";
constexpr unsigned kPromptColumn = 10;
constexpr unsigned kInputColumn = 50;  // over the shown default

// Asks on `row`, reads over the shown default and shows what is stored.
std::string AskPath(unsigned row, std::string_view prompt, std::string_view fallback) {
  auto& con = platform::Console::Instance();
  con.GotoXY(kPromptColumn, row);
  con.Write(prompt);
  con.GotoXY(kInputColumn, row);
  con.Flush();
  std::string path = CleanPath(platform::ReadKeyboardLine(255), fallback);
  con.GotoXY(kInputColumn, row);
  // Wipes what is left of the default or of the typed text, which would otherwise show behind a
  // shorter path.
  con.ClearToEndOfLine();
  con.WriteLine(common::ShortString<255>(path).view());
  return path;
}

}  // namespace

std::string CleanPath(std::string_view typed, std::string_view fallback) {
  // The fallback replaces only an empty answer. Blanks alone count as typed and end up as a lone
  // backslash, while "c:\my bbs" becomes "C:\MYBBS\".
  const std::string_view source = typed.empty() ? fallback : typed;
  std::string path;
  for (char c : source)
    if (c != ' ') path += c;
  if (path.empty() || path.back() != '\\') path += '\\';
  return common::AsciiUpper(path);
}

void RunConfiguration() {
  auto& con = platform::Console::Instance();
  con.ClearScreen();
  con.TextColor(7);
  con.GotoXY(10, 5);
  con.WriteLine(std::string("--------=[ ") + std::string(kProductLine) + " ]=--------");
  RefusePackagedCopy();  // before the operator types anything
  SettingsBlock& settings = Settings();
  settings.FdPath = AskPath(11, kFdPrompt, "c:\\fd\\");
  settings.BbsPath = AskPath(12, kBbsPrompt, "c:\\bbs\\");
  WriteSettingsBlock();
  con.WriteLine();
  con.Flush();
}

}  // namespace hobrin
