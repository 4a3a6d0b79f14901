// Stand-in until the menu application is built: say so plainly.
#include <cstdio>

#include "quorvane/shell/run_shell.h"

namespace quorvane {

int RunInteractiveShell(bool /*settings_loaded*/) {
  std::fputs("quorvane: the interactive menu is not available in this build; run \"quorvane AUTO\" with FList.cnf in the current directory\n",
             stderr);
  return 1;
}

}  // namespace quorvane
