// FList.txt: the header text, a boxed header and one line per file for
// every area in FBOARDS.DAT order, and the footer; and on request the same
// text in UTF-8 for today's readers.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/staged_outputs.h"
#include "platform/text_file.h"
#include "quorvane/core/area_records.h"
#include "quorvane/core/list_walk.h"

namespace quorvane {

// Writes FList.txt beside the current one, in `outputs`, which puts it in
// place with the other lists once the whole run is done; with `utf8_path`
// also that host file, the same lines in UTF-8 (CP437 through the one
// table, control bytes of the data in caret form, CR LF line ends).
// Creating throws platform::RunFailure.
class FileListSink final : public ListSink {
 public:
  FileListSink(platform::StagedOutputs& outputs, const std::string& utf8_path);
  void HeaderLine(std::string_view line) override;
  void Area(const AreaListing& listing) override;
  void End(const ListTotals& totals, const TopTable& top) override;

 private:
  void Line(std::string_view content);

  platform::TextOutput list_;
  platform::TextOutput utf8_;
  std::string line_;
  std::string utf8_line_;
};

// The pieces, for the writer and its tests.
inline constexpr std::size_t kAreaHeaderLines = 7;
std::array<std::string, kAreaHeaderLines> AreaHeaderLines(const AreaRecord& area, std::int64_t file_count,
                                                          std::int64_t kb);
std::string AreaHeaderText(const AreaRecord& area, std::int64_t file_count, std::int64_t kb);
// Limits the count as printed and ranked: 256 and more, and negative counts, are 0.
std::int16_t ListedDownloads(std::int16_t downloads);
// The line without its line end.
void AppendFileLineContent(std::string& out, const DirEntry& entry, std::int16_t listed_downloads, bool is_new);
void AppendFileLine(std::string& out, const DirEntry& entry, std::int16_t listed_downloads, bool is_new);
std::string FileLineText(const DirEntry& entry, std::int16_t listed_downloads, bool is_new);
std::array<std::string, 2> ListFooterLines();
std::string ListFooterText();

}  // namespace quorvane
