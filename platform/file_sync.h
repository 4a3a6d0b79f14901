// Making what a run wrote outlast a power cut: a file's bytes reach the disk
// only once synced, and a new, renamed or deleted name only once its folder
// is (RecordFile::TrySync for the bytes of a record file).
#pragma once

#include <optional>
#include <source_location>
#include <string_view>

#include "platform/failure.h"

namespace platform {

// Syncs the folder that holds (or would hold) the file `dos_name` names, so
// that its entry as it stands now outlasts a crash. A file system that cannot
// sync a folder has nothing to wait for. On failure hands back the failure
// (kWrite, naming `dos_name`).
std::optional<Failure> TrySyncFolderOf(std::string_view dos_name);
// The same, throwing RunFailure (the run-time error report) on failure.
void SyncFolderOf(std::string_view dos_name, std::source_location where = std::source_location::current());

}  // namespace platform
