// The states a power cut may leave on disk while a program runs, built from
// the file operations it made (recorded by tests/support/op_record) on a
// weak file system: what was not synced may be lost, or land in part, 4 KiB
// page at a time in any order; folder entries not synced (new files,
// renames, deletions) may be missing, a later one only with those before it
// in the same folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct FileOp {
  enum class Kind { kCreate, kWrite, kTruncate, kSync, kSyncDir, kRename, kLink, kUnlink };
  Kind kind = Kind::kWrite;
  std::string path;         // absolute host path
  std::string path2;        // rename and link: the new name
  std::int64_t offset = 0;  // write: where; truncate: the length
  std::string data;         // write: the bytes
};

// The environment entries that make a built program record its operations
// into `record` (with the sanitizer option that lets a preloaded library come
// first). A caller that preloads another library joins the two.
std::vector<std::string> OpRecordEnvironment(const std::filesystem::path& record);
// The record read back; a line it cannot read fails the test.
std::vector<FileOp> ReadOpRecord(const std::filesystem::path& record);

// Files under a root, by path relative to it; the bytes shared between
// states that did not change them.
using DiskFiles = std::map<std::string, std::shared_ptr<const std::string>>;

// The regular files under `root` (symbolic links not followed); those whose
// relative path is in `left_out` are not taken.
DiskFiles ReadDiskFiles(const std::filesystem::path& root, const std::vector<std::string>& left_out = {});

struct CrashState {
  std::size_t ops_done = 0;  // how many of the operations had been made
  std::string how;           // which unsynced changes reached the disk, for messages
  DiskFiles files;
};

// Every distinct state a crash may leave, after each prefix of `ops` (the
// whole run included), starting from `before` under `root`, all of which is
// on disk. Operations outside `root` are passed over. Where a moment has
// more combinations than can be tried, each unsynced change is tried alone
// on top of none and of all the others.
std::vector<CrashState> CrashStates(const std::filesystem::path& root, const DiskFiles& before,
                                    const std::vector<FileOp>& ops);

// Writes `files` under `root` (which is made), folders included.
void WriteDiskFiles(const std::filesystem::path& root, const DiskFiles& files);

}  // namespace testsupport
