#include "platform/name_findings.h"

#include <cstdint>
#include <cstring>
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

namespace {

bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// Where in `text` a control byte may begin: the first eight bytes holding
// one (or, rarely, none) of them; text.size() when it has none. Eight bytes
// at a time, since a check looks at every text of every listing.
std::size_t FirstWordWithControl(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t x;
    std::memcpy(&x, text.data() + i, sizeof x);
    const std::uint64_t del = x ^ (kOnes * 0x7F);
    if ((((x - kOnes * 0x20) & ~x) | ((del - kOnes) & ~del)) & kHighs) return i;  // a byte below 20h, or 7Fh
  }
  return i;
}

}  // namespace

bool HoldsControlBytes(std::string_view text) {
  for (std::size_t i = FirstWordWithControl(text); i < text.size(); ++i)
    if (IsControlByte(text[i])) return true;
  return false;
}

bool HoldsControlBytesBesideNul(std::string_view text) {
  for (std::size_t i = FirstWordWithControl(text); i < text.size(); ++i)
    if (text[i] != '\0' && IsControlByte(text[i])) return true;
  return false;
}

}  // namespace platform
