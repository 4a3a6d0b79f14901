// DOS file names on a POSIX host. Both '\' and '/' separate names; every
// name is matched without regard to letter case, an exact match preferred;
// "C:\..." is looked up under the directory named by $DOSDRIVE_C, and a drive
// letter without such a variable does not exist. ".." at the root of a drive
// stays at that root. A name holding a NUL byte names no file: path not found.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime_error.h"

namespace platform {

struct ResolvedPath {
  std::string host;  // the host path to use; empty when error != 0
  int error = 0;     // DOS error number: 2 file not found, 3 path not found
};

// For opening an existing file: every name must exist.
ResolvedPath ResolveExisting(std::string_view dos_name);
// For creating a file: the directories must exist; the file takes the name of
// an existing case-insensitive match, else the name as written.
ResolvedPath ResolveForCreate(std::string_view dos_name);

// The reason to give for a name that did not resolve with `error`: which
// DOSDRIVE_ variable to set when its drive letter has none or names no host
// folder, else that the file or the directory does not exist, with the host
// folder the name was followed to and what it lacks ("No such file (no
// FBOARDS.DAT in /srv/dos/c/BBS/)").
std::string UnresolvedReason(std::string_view dos_name, int error);

// The drive letter of `dos_name` (upper case) when it names a drive that no
// DOSDRIVE_ variable maps; nothing otherwise.
std::optional<char> UnmappedDrive(std::string_view dos_name);

// A drive letter that leads to no host folder: its variable unset or empty,
// or naming a folder this host does not have.
struct DriveFault {
  char drive;            // upper case
  std::string variable;  // "DOSDRIVE_C"
  std::string what;      // "drive C: is not mapped", "DOSDRIVE_C names /x, which does not exist"
};
std::optional<DriveFault> FaultyDrive(std::string_view dos_name);

// The entries of the folder of `host_path` whose names equal its own but for
// letter case, itself included, in sorted order. More than one means a DOS
// name matches several host files: the run takes the exact match, else the
// first of them, and other software may take another.
std::vector<std::string> SameNameIgnoringCase(const std::string& host_path);

bool HoldsNul(std::string_view dos_name);
// For names built from file contents: a NUL byte throws RunFailure (error 3),
// the plain line saying which `source` (a setting, a record field) held it.
void RefuseNulName(std::string_view dos_name, IoOperation op, std::string_view source);

}  // namespace platform
