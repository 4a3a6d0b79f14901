/*
 * Builds the texts that answer an information request and writes the one asked for. The text
 * functions only return strings; AnswerInfoRequest picks among them and does the output.
 * Everything goes through the console except the program file line, which goes straight to stdout,
 * so the order of flushes matters there.
 */
#include "hobrin/app/usage.h"

#include <cstdio>

#include "common/escaped_text.h"
#include "common/package_info.h"
#include "hobrin/core/screen.h"
#include "platform/console.h"
#include "platform/executable_path.h"
#include "platform/installed_docs.h"

namespace hobrin {

// The options and modes are written out by hand here, so a change to what the command line accepts
// needs the same change in this text.
std::string UsageText() {
  return std::string(kProductLine) +
         ": records each call of the BBS in FrontDoor's history\n"
         "(inbound.his and lastcall.fd).\n"
         "\n"
         "  hobrin /C           store the FrontDoor and the BBS directory in this copy\n"
         "  hobrin /O <node>    at a caller's logon, run from the node's directory\n"
         "  hobrin <node>       at the same caller's logoff\n"
         "  hobrin --settings   show what this copy has stored\n"
         "  hobrin --check [<node>]  look over the installation from the node's\n"
         "                      directory, name every problem, write nothing (exit 1\n"
         "                      when a run would stop)\n"
         "  hobrin --help       this text (also -h and /?)\n"
         "  hobrin --version    the version\n"
         "\n"
         "Only the second character of the first word chooses the mode (C, O, else a\n"
         "logoff). Exit code 0 after a complete run, else the number of the run-time\n"
         "error report. Give each BBS its own writable copy: the settings live inside\n"
         "the program file.\n"
         "\n"
         "Manual: man hobrin. Setup guide: " +
         platform::DocumentMention("setup.md") + "\n";
}

std::string VersionText() {
  return std::string(kProductLine) + " (" + std::string(common::kPackageName) + " " +
         std::string(common::kPackageVersion) + ")\n";
}

// Each label is padded to 21 characters, as in ProgramFileLine, so the four values line up in one
// column.
std::string SettingsText(const SettingsBlock& settings) {
  using common::EscapeControlBytes;
  return "FrontDoor directory  " + EscapeControlBytes(settings.FdPath.view()) + "\n" + "BBS directory        " +
         EscapeControlBytes(settings.BbsPath.view()) + "\n" + "Drop file            " +
         EscapeControlBytes(settings.DropFileName.view()) + "\n";
}

// Without a known path the line is still printed, with a remark in place of the value.
std::string ProgramFileLine(const std::optional<std::string>& executable) {
  return "Program file         " +
         (executable ? common::EscapeControlBytes(*executable) : std::string("(the host does not tell)")) + "\n";
}

int AnswerInfoRequest(InfoRequest request, const SettingsBlock& settings) {
  auto& console = platform::Console::Instance();
  switch (request) {
    case InfoRequest::Help: console.Write(UsageText()); break;
    case InfoRequest::Version: console.Write(VersionText()); break;
    case InfoRequest::Settings: {
      // The stored names are CP437, shown as such on a terminal; the program
      // file's path is the host's own and written as it is.
      console.Write(SettingsText(settings));
      // The console is flushed before stdout is written directly; otherwise the program file line
      // could come out ahead of the settings still waiting in the console.
      console.Flush();
      const std::string line = ProgramFileLine(platform::ExecutablePath());
      std::fwrite(line.data(), 1, line.size(), stdout);
      break;
    }
    // Writes nothing and still gives exit code 0; Start goes on to a normal run for None and does
    // not call this function.
    case InfoRequest::None: break;
  }
  // Shared by all requests, so text still held by the console goes out before the exit code is
  // returned.
  console.FlushOrStop();
  return 0;
}

}  // namespace hobrin
