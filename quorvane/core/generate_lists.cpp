#include "quorvane/core/generate_lists.h"

#include <cstdlib>
#include <cstdio>

#include "platform/console.h"
#include "platform/runtime_error.h"
#include "platform/staged_outputs.h"
#include "quorvane/core/file_list.h"
#include "quorvane/core/top_lists.h"
#include "quorvane/core/top_table.h"

namespace quorvane {

void GenerateLists() {
  // The three lists are written beside the ones callers download and take
  // their place together at the end: a run that stops anywhere (a missing
  // file, a full disk, an error report) leaves yesterday's lists as they were.
  platform::StagedOutputs outputs;
  ResetTopTable();
  WriteFileList(outputs);
  WriteTopLists(outputs);
  if (const platform::StageFailure f = outputs.Commit())
    platform::RunError(f.error, f.operation, f.file, f.reason);
}

void StopFileNotFound(std::string_view name, std::string_view reason) {
  auto& console = platform::Console::Instance();
  if (!platform::RunBeforeExitHook()) console.ClearScreen();
  console.Write("File not found: ");
  console.Write(name);
  console.WriteLine();
  console.Flush();
  if (reason.empty()) reason = "it cannot be opened";
  platform::ExplainFailure(platform::IoOperation::kOpen, name, reason);
  std::exit(2);
}

}  // namespace quorvane
