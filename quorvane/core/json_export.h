// The list as one JSON document, written as a stream while the areas are
// walked: memory stays flat however many files there are. Its shape is
// given in quorvane(1) (JSON DOCUMENT).
#pragma once

#include <string>
#include <vector>

#include "platform/staged_outputs.h"
#include "platform/text_file.h"
#include "quorvane/core/json_writer.h"
#include "quorvane/core/list_walk.h"

namespace quorvane {

class JsonSink final : public ListSink {
 public:
  // Stages the host file `path` in `outputs`; throws platform::RunFailure.
  JsonSink(platform::StagedOutputs& outputs, const std::string& path);
  void Begin(const RunMoment& moment) override;
  void HeaderLine(std::string_view line) override;
  void Area(const AreaListing& listing) override;
  void End(const ListTotals& totals, const TopTable& top) override;

 private:
  void StartAreas();
  void File(const ListedFile& f);

  // The writer's text goes out area by area, and within a long one.
  void WriteOut();

  platform::TextOutput out_;
  JsonWriter json_;
  bool areas_open_ = false;
  // Each area's whole name by its number less one, for the top ten.
  std::vector<std::string> area_names_;
};

}  // namespace quorvane
