// New files as an Atom 1.0 feed, for readers who follow uploads in a feed
// reader: one entry a file marked new, the newest first, its area, size,
// date and whole description as text. An entry's id is made from what names
// the file on the board (its area's name, its name and its stored date), so
// the next run gives the same file the same id and a reader shows it once.
#pragma once

#include <string>
#include <vector>

#include "platform/staged_outputs.h"
#include "platform/text_file.h"
#include "quorvane/core/area_records.h"
#include "quorvane/core/list_walk.h"

namespace quorvane {

// 32 hexadecimal digits that name a file across runs; the page's row of a
// new file carries "new-" and them as its id, which the feed links to.
std::string FileKey(std::string_view area_name, const DirEntry& entry);

class AtomSink final : public ListSink {
 public:
  // Stages the host file `path` in `outputs`; `title` as for the page (may be
  // empty); `page_url` the page's address, or empty. Throws
  // platform::RunFailure.
  AtomSink(platform::StagedOutputs& outputs, const std::string& path, std::string title, std::string page_url);
  AtomSink(const AtomSink&) = delete;
  AtomSink& operator=(const AtomSink&) = delete;

  void Begin(const RunMoment& moment) override;
  void HeaderLine(std::string_view line) override;
  void Area(const AreaListing& listing) override;
  void End(const ListTotals& totals, const TopTable& top) override;

 private:
  struct NewFile {
    std::int32_t day_number;
    std::string key, area, name, date, description;
    std::int64_t bytes;
    std::optional<std::string> iso_date;
  };

  platform::TextOutput out_;
  std::string path_, title_, page_url_, moment_iso_;
  std::vector<std::string> header_;
  std::vector<NewFile> files_;
};

}  // namespace quorvane
