// Whether a file may be changed, as the DOS read-only attribute would say.
#pragma once

#include <string>

namespace platform {

// True when this process may write `host_path` and the file has at least one
// write permission bit. A file without any write bit counts as read-only even
// for the superuser, whom the host would let write it.
bool IsWritable(const std::string& host_path);

}  // namespace platform
