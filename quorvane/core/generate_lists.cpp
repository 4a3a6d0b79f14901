#include "quorvane/core/generate_lists.h"

#include "platform/console.h"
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
  if (auto failure = outputs.Commit()) platform::RunError(std::move(*failure));
}

void StopFileNotFound(std::string_view name, std::string_view reason) {
  if (reason.empty()) reason = "it cannot be opened";
  throw FileNotFound(platform::Failure{platform::dos_error::kFileNotFound, platform::IoOperation::kOpen,
                                       std::string(name), std::string(reason), 0});
}

int FileNotFound::Report() const {
  auto& console = platform::Console::Instance();
  if (!ScreenGivenBack()) console.ClearScreen();
  console.Write("File not found: ");
  console.Write(failure().file);
  console.WriteLine();
  console.Flush();
  platform::ExplainFailure(failure().operation, failure().file, failure().reason);
  return 2;
}

}  // namespace quorvane
