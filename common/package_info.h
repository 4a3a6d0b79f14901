// The package both programs ship in, as the build defines it.
#pragma once

#include <string_view>

namespace common {

inline constexpr std::string_view kPackageName = BBS_PACKAGE_NAME;
inline constexpr std::string_view kPackageVersion = BBS_PACKAGE_VERSION;
// Where the README and the setup guide are installed.
inline constexpr std::string_view kDocDir = BBS_DOC_DIR;

}  // namespace common
