#include "platform/console.h"
#include "platform/runtime_error.h"
#include "quorvane/app/program_start.h"

int main(int argc, char** argv) {
  platform::SetProgramName("quorvane");
  const int code = quorvane::RunQuorvane(argc, argv);
  platform::Console::Instance().Flush();
  return code;
}
