// Opening a file by its DOS name: the name is resolved, the host file opened,
// and a failure given as a DOS error number with the host's words for it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct OpenedFile {
  int fd = -1;         // -1 on failure
  int error = 0;       // DOS error number
  std::string reason;  // the host's words when fd is -1
};

// An existing file; `flags` are the open(2) access flags. A directory is
// refused as access denied, whatever the access asked for.
OpenedFile OpenExistingFile(std::string_view dos_name, int flags);
// A file created anew for writing (an existing one is emptied).
OpenedFile CreateFileAnew(std::string_view dos_name);

}  // namespace platform
