// Opening a file by its DOS name: the name is resolved, the host file opened,
// and a failure handed back as a DOS error number with the host's words for
// it.
#pragma once

#include <optional>
#include <string_view>

#include "platform/failure.h"

namespace platform {

// An existing file's descriptor; `flags` are the open(2) access flags. A
// directory is refused as access denied, whatever the access asked for.
// The failure names `dos_name`, operation kOpen.
Result<int> OpenExistingFile(std::string_view dos_name, int flags);
// Whether an open of `dos_name` for reading and writing, as the runs open
// record files, would be refused, found without opening it so: the failure
// (kOpen, access denied or the host's reason) when it would, nothing when
// it would not. A name that does not resolve is OpenExistingFile's to report.
std::optional<Failure> ReadWriteRefusal(std::string_view dos_name);
// Whether CreateFileAnew would be refused for `dos_name`, found without
// creating or emptying anything: the failure (kCreate) when it would.
std::optional<Failure> CreateRefusal(std::string_view dos_name);
// A file created anew for writing (an existing one is emptied); kCreate.
Result<int> CreateFileAnew(std::string_view dos_name);

}  // namespace platform
