// The list as one self-contained web page: styles inline, no script, nothing
// fetched from elsewhere; light and dark as the reader's colour scheme asks.
// The document stands in the order it is seen and read (a text browser, a
// screen reader): the header, the index of the areas and the top ten, then
// the areas. Those two are complete only after the last area, so the areas'
// sections wait in a spool beside the page (platform/spool_file.h), built
// in place and written in large blocks as they are walked; at the end the
// page's head goes out, the spool is read back into the page after it, and
// the totals follow. On a phone a file's row folds into lines of its own,
// so nothing but the header's art scrolls sideways.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/spool_file.h"
#include "platform/staged_outputs.h"
#include "quorvane/core/list_walk.h"

namespace quorvane {

class HtmlSink final : public ListSink {
 public:
  // Stages the host file `path` in `outputs`; throws platform::RunFailure.
  // `title` names the page (UTF-8, from the command line); empty: the
  // header's first line of words, without its frame or colour codes.
  HtmlSink(platform::StagedOutputs& outputs, const std::string& path, std::string title);
  HtmlSink(const HtmlSink&) = delete;
  HtmlSink& operator=(const HtmlSink&) = delete;

  void Begin(const RunMoment& moment) override;
  void HeaderLine(std::string_view line) override;
  void Area(const AreaListing& listing) override;
  void End(const ListTotals& totals, const TopTable& top) override;

 private:
  void PageHead();
  void IndexOfAreas(const ListTotals& totals);
  void TopTen();
  void WritePage();
  void WriteToPage(std::string_view bytes);
  void Rank(const ListedFile& f, std::int64_t area_number, std::string_view area_name);

  struct PageTopEntry {
    std::string name, area;  // the area's whole name
    std::int64_t area_number;
    std::int16_t stored;  // the count in the file's record
  };
  static constexpr std::size_t kTopSlots = 10;

  platform::StagedOutputs& outputs_;
  std::string path_;                          // the page's host path, as messages name it
  int slot_ = -1;                             // the staged page's, in outputs_
  std::optional<platform::SpoolFile> spool_;  // the areas' sections, until End
  std::string title_;
  std::string text_;  // the page's head or tail, written at End
  // The index's rows until the end, in pieces of about 16 KiB: one string
  // grown by doubling would leave its smaller rooms behind.
  std::vector<std::string> index_rows_;
  std::vector<PageTopEntry> top_;
  std::int64_t stored_downloads_ = 0;
  std::vector<std::string> header_;  // the header file's lines, until the page's head is written
  std::string moment_iso_, moment_shown_;
  int new_file_days_ = 0;
};

// The page's title from the board's header lines (CP437): the first line
// with a word in it, frames, shades, colour codes and rules taken out, at
// most about 70 characters. Empty when no line has a word.
std::string TitleFromHeader(const std::vector<std::string>& header);
// The sysop's own words from the command line (a title, an address): UTF-8
// escaped for HTML and XML, a control byte as a space; what is no UTF-8 is
// read as CP437, as the BBS's texts are.
void AppendHtmlUtf8(std::string& out, std::string_view text);
// The page's style sheet, for the page and its tests.
std::string_view PageStyle();
// 1234567 as "1,234,567": long figures read at a glance.
std::string Grouped(std::int64_t n);
void AppendGrouped(std::string& out, std::int64_t n);

}  // namespace quorvane
