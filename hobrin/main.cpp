// Hobrin: puts the BBS's callers into FrontDoor's inbound history.
//   hobrin /C          store the FrontDoor and BBS directories in the program
//   hobrin /O <node>   at a caller's logon
//   hobrin <node>      at the same caller's logoff
//   hobrin --help, --version, --settings
#include <string>
#include <vector>

#include "hobrin/app/program_start.h"
#include "hobrin/core/settings_block.h"
#include "platform/runtime_error.h"

int main(int argc, char** argv) {
  platform::SetProgramName("hobrin");
  try {
    return hobrin::Start(std::vector<std::string>(argv + 1, argv + argc), hobrin::LoadedSettings());
  } catch (const platform::RunFailure& stop) {
    // Everything below has closed its files and put its outputs back.
    return stop.Report();
  }
}
