// Configuration never patches the copy the package manager installed: an
// upgrade would replace it and lose the stored paths, and the package's own
// checks would report it as modified. Each BBS configures a copy of its own.
//
// The package's build is told the one path it installs the program at
// (BBS_PACKAGED_HOBRIN, set by debian/rules); every other build has none and
// refuses nothing. A copy made from the packaged file lies elsewhere, so it
// is configured as usual.
#pragma once

#include <string>

namespace hobrin {

// The path the package installs this program at; empty in any other build.
const char* PackagedPath();

// Whether `running` (the running executable, links resolved) is the file at
// `packaged`, with the links of `packaged` resolved too (/bin a link to
// usr/bin). Paths are compared, not files: a hard link elsewhere is a file of
// its own name. An empty or missing `packaged` is nothing installed.
bool IsPackagedCopy(const std::string& running, const std::string& packaged);

// Throws platform::RunFailure (error 5, with a line saying how to make the
// BBS's own copy) when the running executable is the packaged copy.
void RefusePackagedCopy();

}  // namespace hobrin
