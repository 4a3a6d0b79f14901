#include "hobrin/app/configuration.h"

#include <initializer_list>

#include "common/ascii_case.h"
#include "hobrin/app/executable_settings.h"
#include "hobrin/app/packaged_copy.h"
#include "hobrin/app/usage.h"
#include "hobrin/core/screen.h"
#include "hobrin/core/settings_block.h"
#include "platform/console.h"
#include "platform/dos_path.h"
#include "platform/keyboard.h"
#include "platform/name_findings.h"
#include "platform/runtime_error.h"

namespace hobrin {
namespace {

constexpr std::string_view kFdPrompt = "Please Enter Full Path To FD          : C:\\FD\\";
constexpr std::string_view kBbsPrompt = "Please Enter Full Path To BBS         : C:\\BBS\\";
constexpr unsigned kPromptColumn = 10;
constexpr unsigned kInputColumn = 50;  // over the shown default

// What is read for one answer: more than a stored directory holds, so that a
// path too long for the setting is refused whole instead of cut to fit.
constexpr std::size_t kTypedChars = 1024;

// A directory that cannot be stored whole, its closing separator included,
// ends the run before anything is stored: asking again would take the next
// answer of a script for this question.
[[noreturn]] void RefuseTooLong(std::string_view question, const std::string& path, bool cut) {
  const std::string size = cut ? "more than " + std::to_string(kTypedChars) : std::to_string(path.size());
  platform::RunError(platform::dos_error::kPathNotFound, platform::IoOperation::kRefuse, path,
                     std::string(question) + " is " + size + " characters with its closing separator, more than the " +
                         std::to_string(kStoredPathChars) +
                         " a stored directory holds; nothing was stored (run /C again with a shorter path)");
}

// Asks on `row`, reads over the shown default and shows what is stored.
std::string AskPath(unsigned row, std::string_view prompt, std::string_view fallback, std::string_view question) {
  auto& con = platform::Console::Instance();
  con.GotoXY(kPromptColumn, row);
  con.Write(prompt);
  con.GotoXY(kInputColumn, row);
  con.Flush();
  bool cut = false;
  const std::string typed = platform::ReadKeyboardLine(kTypedChars, &cut);
  if (!platform::KeyboardIsTerminal()) {
    // Nobody typed it, so nothing echoed it: the answer is shown as a terminal
    // would have, set off from the shown default where the screen cannot
    // write over it, and the line is ended.
    if (!con.IsTerminal() && !typed.empty()) con.Write(" ");
    con.WriteLine(typed);
  }
  const std::optional<std::string> path = StorablePath(typed, cut, fallback);
  if (!path) RefuseTooLong(question, CleanPath(typed, fallback), cut);
  con.GotoXY(kInputColumn, row);
  con.ClearToEndOfLine();
  con.WriteLine(*path);
  return *path;
}

// The file a run opens first in `folder` and what it stops on when that
// is missing.
struct NeededFile {
  std::string_view name;
  std::string_view fix;
};

void LookForFiles(const std::string& folder, std::string_view what, std::initializer_list<NeededFile> files,
                  platform::Findings& out) {
  const std::string where = "the stored " + std::string(what) + " directory " + folder;
  for (const NeededFile& file : files) {
    const std::string name = folder + std::string(file.name);
    const platform::ResolvedPath resolved = platform::ResolveExisting(name);
    if (!resolved.error) continue;
    if (const auto drive = platform::UnmappedDrive(name)) {
      out.Warning("setting", where, std::string("drive ") + *drive + ": is not mapped here",
                  "a run where it is not mapped either stops with Runtime error 3",
                  platform::FixForName(name, "") +
                      ", where the BBS runs hobrin and here, then check with hobrin --check");
      return;
    }
    if (resolved.error == platform::dos_error::kPathNotFound) {
      out.Warning("setting", where, "does not exist", "every logon and logoff stops with Runtime error 3",
                  "run hobrin /C again with the " + std::string(what) + " directory, or create it");
      return;
    }
    out.Warning("missing file", name, "is not there",
                "every logon and logoff stops with Runtime error " + std::to_string(resolved.error),
                std::string(file.fix));
  }
}

}  // namespace

platform::Findings StoredFolderFindings(const SettingsBlock& settings) {
  platform::Findings out;
  LookForFiles(settings.FdPath.str(), "FrontDoor",
               {{"inbound.his", "run hobrin /C again with FrontDoor's folder (the one that holds inbound.his), or let "
                                "FrontDoor make the file"},
                {"lastcall.fd", "run hobrin /C again with FrontDoor's folder (the one that holds lastcall.fd), or let "
                                "FrontDoor make the file"}},
               out);
  LookForFiles(settings.BbsPath.str(), "BBS",
               {{"status.dat", "run hobrin /C again with the BBS's folder (the one that holds status.dat)"}}, out);
  return out;
}

std::string CleanPath(std::string_view typed, std::string_view fallback) {
  const std::string_view source = typed.empty() ? fallback : typed;
  std::string path;
  for (char c : source)
    if (c != ' ') path += c;
  // A path from the host's root is the host's own: its letter case matters
  // and it ends with the separator it uses.
  if (IsHostPath(path)) {
    if (path.back() != '/' && path.back() != '\\') path += '/';
    return path;
  }
  if (path.empty() || path.back() != '\\') path += '\\';
  return common::AsciiUpper(path);
}

std::optional<std::string> StorablePath(std::string_view typed, bool cut, std::string_view fallback) {
  std::string path = CleanPath(typed, fallback);
  if (cut || path.size() > kStoredPathChars) return std::nullopt;
  return path;
}

void RunConfiguration(SettingsBlock settings) {
  auto& con = platform::Console::Instance();
  con.ClearScreen();
  con.TextColor(7);
  con.GotoXY(10, 5);
  con.WriteLine(std::string("--------=[ ") + std::string(kProductLine) + " ]=--------");
  RefusePackagedCopy();  // before the operator types anything
  const std::string fd_path = AskPath(11, kFdPrompt, "c:\\fd\\", "the FrontDoor directory");
  const std::string bbs_path = AskPath(12, kBbsPrompt, "c:\\bbs\\", "the BBS directory");
  settings.FdPath = fd_path;
  settings.BbsPath = bbs_path;
  WriteSettingsBlock(settings);
  con.WriteLine();
  // What the next runs will use, and what they will not find there: a
  // mistyped answer is stored all the same, but not unseen.
  con.WriteLine("Stored in this copy of the program:");
  con.Write(SettingsText(settings));
  const platform::Findings findings = StoredFolderFindings(settings);
  for (const platform::Finding& finding : findings.All()) con.WriteLine(platform::FindingLine(finding));
  con.Flush();
}

}  // namespace hobrin
