// hobrin-callers: the board's last callers from FrontDoor's inbound history,
// as bulletins for the BBS, a web page and a JSON document.
//   hobrin-callers [OPTION]... INBOUND.HIS     (see --help, man hobrin-callers)
#include <string>
#include <vector>

#include "hobrin_callers/run_callers.h"
#include "platform/runtime_error.h"

int main(int argc, char** argv) {
  platform::SetProgramName("hobrin-callers");
  try {
    return hobrin_callers::RunCallers(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const platform::RunFailure& stop) {
    // The staged outputs were removed on the way up; yesterday's stay.
    return stop.Report();
  }
}
