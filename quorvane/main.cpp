#include "platform/console.h"
#include "platform/runtime_error.h"
#include "quorvane/app/program_start.h"

int main(int argc, char** argv) {
  platform::SetProgramName("quorvane");
  int code = 0;
  try {
    code = quorvane::RunQuorvane(argc, argv);
  } catch (const platform::RunFailure& stop) {
    // Everything below has closed its files and put its outputs back.
    code = stop.Report();
  }
  platform::Console::Instance().Flush();
  return code;
}
