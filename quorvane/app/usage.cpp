#include "quorvane/app/usage.h"

#include "common/package_info.h"
#include "platform/installed_docs.h"
#include "quorvane/core/product_line.h"

namespace quorvane {

std::string UsageText() {
  return std::string(kProductLine) +
         ": writes the BBS's file list FList.txt and the top-10 download lists\n"
         "TOP10.MSG and TOP10.CLR, with the settings in FList.cnf in the current\n"
         "directory.\n"
         "\n"
         "  quorvane AUTO       one unattended run (event scripts, cron); also auto\n"
         "  quorvane            the menu screen: Configure (creates FList.cnf), Go,\n"
         "                      About, Quit (needs a terminal)\n"
         "  quorvane --check    look over the installation, name every problem, write\n"
         "                      nothing (exit 1 when a run would stop)\n"
         "  quorvane --settings  show the settings in FList.cnf as stored\n"
         "  quorvane --set NAME=VALUE [--set NAME=VALUE ...]\n"
         "                      change settings as Configure does, and save them (a\n"
         "                      missing FList.cnf is created); NAME is BoardsPath,\n"
         "                      HeaderFile, ClrListPath, MsgListPath or NewFileDays\n"
         "  quorvane --help     this text (also -h)\n"
         "  quorvane --version  the version\n"
         "\n"
         "With AUTO or the menu's Go, also (host paths; also --html=FILE and so on):\n"
         "  --html FILE         the list as a web page\n"
         "  --json FILE         the list as a JSON document (its shape: man quorvane)\n"
         "  --utf8 FILE         FList.txt's text in UTF-8\n"
         "  --atom FILE         the new files as an Atom feed\n"
         "  --title TEXT        the web page's title (default: the header's first words)\n"
         "  --page-url URL      the page's web address, for the feed's links\n"
         "They are replaced together with the three lists, only after a complete run.\n"
         "With --check, their folders are looked at as the lists' are.\n"
         "\n"
         "Paths such as C:\\BBS\\ are looked up under $DOSDRIVE_C. Exit code 0 after a\n"
         "complete run, 1 when the menu screen cannot open, 2 when an input file is\n"
         "missing, 64 when the command line cannot be run (nothing is read or written),\n"
         "else the number of the run-time error report.\n"
         "\n"
         "Manual: man quorvane. Setup guide: " +
         platform::DocumentMention("setup.md") + "\n";
}

std::string VersionText() {
  return std::string(kProductLine) + " (" + std::string(common::kPackageName) + " " +
         std::string(common::kPackageVersion) + ")\n";
}

std::optional<std::string> InfoTextFor(std::string_view first_word) {
  if (first_word == "--help" || first_word == "-h") return UsageText();
  if (first_word == "--version") return VersionText();
  return std::nullopt;
}

}  // namespace quorvane
