// The package both programs ship in, as the build defines it.
#pragma once

#include <string_view>

namespace common {

inline constexpr std::string_view kPackageName = BBS_PACKAGE_NAME;
inline constexpr std::string_view kPackageVersion = BBS_PACKAGE_VERSION;
// Where the README and the setup guide are installed, and the same place
// relative to the folder of the installed programs.
inline constexpr std::string_view kDocDir = BBS_DOC_DIR;
inline constexpr std::string_view kDocDirFromBinDir = BBS_DOC_DIR_FROM_BIN_DIR;

}  // namespace common
