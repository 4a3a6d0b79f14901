#include "platform/name_findings.h"

#include <vector>

#include "platform/dos_path.h"
#include "platform/host_path.h"

namespace platform {

std::string CannotOpenText(std::string_view dos_name, const std::string& reason) {
  if (const auto fault = FaultyDrive(dos_name)) return "cannot be opened: " + fault->what;
  return "cannot be opened: " + reason;
}

std::string FixForName(std::string_view dos_name, const std::string& fix) {
  // The settings may be right: it is the drive that leads nowhere.
  if (const auto fault = FaultyDrive(dos_name))
    return "set " + fault->variable + " to the host folder that is drive " + fault->drive + ":";
  return fix;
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

namespace {

bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

}  // namespace

bool HoldsControlBytes(std::string_view text) {
  for (const char c : text)
    if (IsControlByte(c)) return true;
  return false;
}

bool HoldsControlBytesBesideNul(std::string_view text) {
  for (const char c : text)
    if (c != '\0' && IsControlByte(c)) return true;
  return false;
}

}  // namespace platform
