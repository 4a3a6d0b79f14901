#include "quorvane/core/generate_lists.h"

#include <memory>
#include <vector>

#include "platform/console.h"
#include "platform/staged_outputs.h"
#include "quorvane/core/atom_export.h"
#include "quorvane/core/file_list.h"
#include "quorvane/core/html_export.h"
#include "quorvane/core/json_export.h"
#include "quorvane/core/list_walk.h"
#include "quorvane/core/top_lists.h"
#include "quorvane/core/top_table.h"

namespace quorvane {

void GenerateLists(const ListSettings& settings, const ExportFiles& exports) {
  // The settings may have changed since the start (the menu's Configure).
  if (const auto clash = ClashWithLists(exports, settings)) throw UsageStop(*clash);
  // The lists and the exports are written beside the files readers fetch and
  // take their place together at the end: a run that stops anywhere (a
  // missing file, a full disk, an error report) leaves yesterday's as they were.
  platform::StagedOutputs outputs;
  TopTable top;
  ResetTopTable(top);
  FileListSink list(outputs, exports.utf8_text);
  std::vector<ListSink*> sinks = {&list};
  std::unique_ptr<HtmlSink> html;
  std::unique_ptr<JsonSink> json;
  std::unique_ptr<AtomSink> atom;
  if (!exports.html.empty())
    sinks.push_back((html = std::make_unique<HtmlSink>(outputs, exports.html, exports.page_title)).get());
  if (!exports.json.empty()) sinks.push_back((json = std::make_unique<JsonSink>(outputs, exports.json)).get());
  if (!exports.atom.empty())
    sinks.push_back(
        (atom = std::make_unique<AtomSink>(outputs, exports.atom, exports.page_title, exports.page_url)).get());
  WalkAreas(settings, top, sinks);
  WriteTopLists(outputs, settings, top);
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
