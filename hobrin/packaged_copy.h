// Configuration never patches the copy the package manager installed: an
// upgrade would replace it and lose the stored paths, and the package's own
// checks would report it as modified. Each BBS configures a copy of its own.
#pragma once

#include <string>
#include <vector>

namespace hobrin {

// The environment variable that names one more root to look for the package
// database under (a test's scratch root). It only adds: the system's own
// database under "/" is always looked at, so setting it can never let a
// packaged copy through.
inline constexpr const char* kPackageRootVariable = "HOBRIN_PACKAGE_ROOT";

// The roots whose package database is looked at: "/" first, always, then the
// one the variable names, if any.
std::vector<std::string> PackageRoots();

// Throws platform::RunFailure (error 5, with a line saying how to make the
// BBS's own copy) when the running executable is a file an installed package
// lists.
void RefusePackagedCopy();

}  // namespace hobrin
