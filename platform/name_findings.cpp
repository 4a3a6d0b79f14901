#include "platform/name_findings.h"

#include <vector>

#include "platform/dos_path.h"
#include "platform/host_path.h"

namespace platform {

std::string CannotOpenText(std::string_view dos_name, const std::string& reason) {
  if (const auto drive = UnmappedDrive(dos_name))
    return std::string("cannot be opened: drive ") + *drive + ": is not mapped";
  return "cannot be opened: " + reason;
}

std::string FixForName(std::string_view dos_name, const std::string& fix) {
  if (const auto drive = UnmappedDrive(dos_name))
    return std::string("set DOSDRIVE_") + *drive + " to the host folder that is drive " + *drive + ":";
  return fix;
}

std::string FixForUnopened(std::string_view dos_name, const Failure& failure, const std::string& fix,
                           std::string_view user) {
  if (failure.error != dos_error::kAccessDenied) return FixForName(dos_name, fix);
  if (failure.reason == "Is a directory") return "move the folder of that name away; a file is looked for there";
  return "let " + std::string(user) + " read it (chmod a+r on the file and a+x on its folders, or run as its owner)";
}

void LookAtLetterCase(std::string_view dos_name, const std::string& shown, Findings& out) {
  const ResolvedPath resolved = ResolveExisting(dos_name);
  if (resolved.error) return;
  const std::vector<std::string> names = SameNameIgnoringCase(resolved.host);
  if (names.size() < 2) return;
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
  out.Warning("letter case", shown, std::to_string(names.size()) + " files match it but for letter case (" + list + ")",
              "the run takes " + FileNameOf(resolved.host) + "; software that matches names otherwise may take another",
              "keep one of them");
}

bool HoldsControlBytes(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

}  // namespace platform
