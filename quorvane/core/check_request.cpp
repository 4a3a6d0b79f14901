/*
 * Compares each word after the program name whole, stopping at a match.
 */
#include "quorvane/core/check_request.h"

#include <string_view>

namespace quorvane {

bool AskedForCheck(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--check") return true;
  return false;
}

}  // namespace quorvane
