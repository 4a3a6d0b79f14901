// Deleting a file by its DOS name.
#pragma once

#include <source_location>
#include <string>
#include <string_view>

namespace platform {

// Deletes the file `dos_name` names (letter case as on DOS). On failure
// returns false with the DOS error number in *error: 2 no such file, 3 no such
// directory, 5 access denied (also for a directory).
bool TryDeleteFile(std::string_view dos_name, int* error, std::string* reason = nullptr);
// The same, ending the program with the run-time error report on failure.
void DeleteFile(std::string_view dos_name, std::source_location where = std::source_location::current());

}  // namespace platform
