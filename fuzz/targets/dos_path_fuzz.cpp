// DOS name resolution in a fixed folder tree: a name on drive C: resolves,
// if at all, to a host path under the drive's folder (".." never leaves it);
// a name holding a NUL byte, or on a drive without a folder, is path not
// found; an existing file's path exists and names it without regard to
// letter case; a created file's folder exists; and a resolved host path
// resolves to itself.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "fixtures/support/file_bytes.h"
#include "fuzz/support/fuzz_check.h"
#include "platform/dos_path.h"

namespace {

std::string g_drive;  // DOSDRIVE_C, ending in '/'

bool Exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}
bool IsFolder(const std::string& p) {
  struct stat st;
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool HasDotNames(const std::string& host) {
  return host.find("/../") != std::string::npos || host.find("/./") != std::string::npos || host.ends_with("/..") ||
         host.ends_with("/.");
}
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

void Setup() {
  const auto& root = fuzz::WorkDir();
  for (const char* folder : {"drive/BBS/Files", "drive/bbs2", "drive/Text Files", "cwd/sub"})
    std::filesystem::create_directories(root / folder);
  for (const char* file : {"drive/BBS/FBOARDS.DAT", "drive/BBS/Files/uploads.dir", "drive/BBS/Files/UPLOADS.DIR",
                           "drive/FList.cnf", "drive/Text Files/HEADER.TXT", "cwd/FList.cnf", "cwd/sub/door.sys"})
    fixtures::WriteFile(root / file, "x");
  g_drive = (root / "drive").string() + "/";
  ::setenv("DOSDRIVE_C", g_drive.c_str(), 1);
  for (char d = 'A'; d <= 'Z'; ++d)
    if (d != 'C') ::unsetenv((std::string("DOSDRIVE_") + d).c_str());
}

// Relative names resolve against the folder "cwd" of the tree; the process
// keeps its own current directory, where libFuzzer writes its corpus.
class InTreeFolder {
 public:
  InTreeFolder() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(fuzz::WorkDir() / "cwd");
  }
  ~InTreeFolder() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (Setup(), true);
  (void)ready;
  if (size < 1) return 0;
  const bool for_create = data[0] & 1;
  const std::string name(fuzz::AsText(data + 1, size - 1));
  const InTreeFolder in_tree;
  const platform::ResolvedPath r = for_create ? platform::ResolveForCreate(name) : platform::ResolveExisting(name);

  fuzz::Check(r.error == 0 || r.error == 2 || r.error == 3, "errors are file or path not found");
  fuzz::Check((r.error == 0) != r.host.empty(), "a host path exactly when resolved");
  if (name.find('\0') != std::string::npos) fuzz::Check(r.error == 3, "a NUL byte is path not found");
  const bool on_drive = name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
  if (on_drive && name[0] != 'C' && name[0] != 'c') fuzz::Check(r.error == 3, "a drive without a folder");
  if (r.error) return 0;

  if (on_drive) {
    fuzz::Check((r.host + "/").starts_with(g_drive), "a name on C: lies under the drive's folder");
    fuzz::Check(!HasDotNames(r.host.substr(g_drive.size() - 1)), "no \".\" or \"..\" is left for the host to take");
  }
  const std::string last = r.host.substr(r.host.rfind('/') + 1);
  if (!for_create) {
    fuzz::Check(Exists(r.host), "an existing file's path exists");
  } else {
    const auto slash = r.host.rfind('/');
    fuzz::Check(slash == std::string::npos || IsFolder(r.host.substr(0, slash + 1)), "a created file's folder exists");
  }
  const std::string bare = on_drive ? name.substr(2) : name;
  const auto sep = bare.find_last_of("\\/");
  const std::string dos_last = bare.substr(sep == std::string::npos ? 0 : sep + 1);
  if (dos_last != "." && dos_last != ".." && !dos_last.empty())
    fuzz::Check(Lower(last) == Lower(dos_last), "the file is the one named, letter case aside");
  if (r.host.find('\\') == std::string::npos && r.host.size() > 1 && r.host[1] != ':') {
    const platform::ResolvedPath again = platform::ResolveExisting(r.host);
    if (Exists(r.host)) fuzz::Check(again.error == 0 && again.host == r.host, "a host path resolves to itself");
  }
  return 0;
}
