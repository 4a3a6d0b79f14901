// Deleting a file by its DOS name.
#pragma once

#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "platform/failure.h"

namespace platform {

// Deletes the file `dos_name` names (letter case as on DOS). On failure hands
// back the failure (kDelete) with its DOS error number: 2 no such file, 3 no
// such directory, 5 access denied (also for a directory).
std::optional<Failure> TryDeleteFile(std::string_view dos_name);
// Whether TryDeleteFile would be refused for `dos_name`, found without
// deleting anything: the failure it would hand back (the name, a folder that
// refuses its entries' removal to this user, a sticky folder's file of
// another owner), nothing when it would not. For a run that must not begin
// writing what it cannot finish.
std::optional<Failure> DeleteRefusal(std::string_view dos_name);
// The same, throwing RunFailure (the run-time error report) on failure.
void DeleteFile(std::string_view dos_name, std::source_location where = std::source_location::current());

}  // namespace platform
