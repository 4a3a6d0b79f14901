// Opening a file by its DOS name: the name is resolved, the host file opened,
// and a failure handed back as a DOS error number with the host's words for
// it.
#pragma once

#include <string_view>

#include "platform/failure.h"

namespace platform {

// An existing file's descriptor; `flags` are the open(2) access flags. A
// directory is refused as access denied, whatever the access asked for.
// The failure names `dos_name`, operation kOpen.
Result<int> OpenExistingFile(std::string_view dos_name, int flags);
// A file created anew for writing (an existing one is emptied); kCreate.
Result<int> CreateFileAnew(std::string_view dos_name);

}  // namespace platform
