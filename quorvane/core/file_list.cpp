/*
 * Turns the area walk's events into FList.txt and, on request, a UTF-8 copy of it. The sink's
 * constructor opens the outputs, header lines and area listings are written as they come, and End
 * adds the footer and closes both. Text is first built as CP437 bytes by free functions that know
 * nothing of the sink, then written as it is to the list and converted for the copy. Whether the
 * second output is open is the one switch for the copy. File lines take a faster path than the
 * rest, through two buffers kept between calls.
 */
#include "quorvane/core/file_list.h"

#include <cstring>

#include "common/numbers.h"
#include "quorvane/core/export_text.h"
#include "quorvane/core/product_line.h"

namespace quorvane {
namespace {

using platform::AppendLine;

// A full line is 1 mark, the name, 16 columns of figures and this many of description: with a
// 12-character name, 1 + 12 + 16 + 50 = 79 columns.
constexpr std::size_t kDescriptionChars = 50;

std::string Run(char c, std::size_t n) { return std::string(n, c); }

}  // namespace

FileListSink::FileListSink(platform::StagedOutputs& outputs, const std::string& utf8_path) {
  list_.CreateStaged(outputs, "FList.txt");
  if (!utf8_path.empty()) utf8_.CreateStagedHost(outputs, utf8_path);
}

// Takes content without a line end, since WriteLine supplies it for both outputs.
void FileListSink::Line(std::string_view content) {
  list_.WriteLine(content);
  if (!utf8_.IsOpen()) return;
  utf8_line_.clear();
  AppendSafeUtf8(utf8_line_, content);
  utf8_.WriteLine(utf8_line_);
}

void FileListSink::HeaderLine(std::string_view line) { Line(line); }

void FileListSink::Area(const AreaListing& listing) {
  for (const std::string& line :
       AreaHeaderLines(listing.area, static_cast<std::int64_t>(listing.files.size()), listing.Kb()))
    Line(line);
  // Each file line made with its line end and handed over in one call.
  for (const ListedFile& file : listing.files) {
    // AppendFileLine only appends, so the previous file's line has to go first; clearing the
    // member lets its buffer serve again.
    line_.clear();
    AppendFileLine(line_, file.entry, file.downloads, file.is_new);
    list_.Write(line_);
    if (!utf8_.IsOpen()) continue;
    utf8_line_.clear();
    // The line end is cut off before the conversion, which would treat CR and LF as control bytes
    // of the data, and is put back after it.
    AppendSafeUtf8(utf8_line_, std::string_view(line_).substr(0, line_.size() - platform::kLineEnd.size()));
    utf8_line_ += platform::kLineEnd;
    utf8_.Write(utf8_line_);
  }
  Line("");
}

// Must come last, as both outputs are closed here. The totals and the top table have no place in
// this list.
void FileListSink::End(const ListTotals& /*totals*/, const TopTable& /*top*/) {
  for (const std::string& line : ListFooterLines()) Line(line);
  list_.Close();
  if (utf8_.IsOpen()) utf8_.Close();
}

std::array<std::string, kAreaHeaderLines> AreaHeaderLines(const AreaRecord& area, std::int64_t file_count,
                                                          std::int64_t kb) {
  const char bar = '\xB3', h = '\xCD';
  std::array<std::string, kAreaHeaderLines> out;
  out[0] = '\xD5' + Run(h, 45) + '\xD1' + Run(h, 31) + '\xB8';
  // The std::string around the literal is needed: a char plus a plain literal would be pointer
  // arithmetic.
  out[1] = bar + std::string("Area:") + common::PadRight(area.AreaName.view(), 40) + bar + Run(' ', 12) +
           "Security level:" + common::PadLeft(area.SecurityLevel, 3) + " " + bar;
  out[2] = '\xC6' + Run(h, 45) + '\xCF' + Run(h, 31) + '\xB5';
  // Figures wider than their fields take their extra columns from the spaces
  // beside them, so the box keeps its 79 columns.
  const std::string count = common::PadLeft(file_count, 5);
  const std::string kb_text = common::PadRight(common::Decimal(kb), 4);
  // A count of 1234567 is 7 wide, 2 over its field, so 9 spaces go before it instead of 11. The
  // min stops the unsigned subtraction at 0 for still wider figures, where the box does grow.
  const std::size_t before = 11 - std::min<std::size_t>(11, count.size() - 5);
  const std::size_t after = 12 - std::min<std::size_t>(12, kb_text.size() - 4);
  const std::string shades_in = Run('\xB0', 4) + Run('\xB1', 4) + Run('\xB2', 4) + Run('\xDB', 4);
  const std::string shades_out = Run('\xDB', 4) + Run('\xB2', 4) + Run('\xB1', 4) + Run('\xB0', 4);
  out[3] =
      bar + shades_in + Run(' ', before) + count + " files in " + kb_text + " KB" + Run(' ', after) + shades_out + bar;
  out[4] = '\xD4' + Run(h, 77) + '\xBE';
  // out[5] and out[6] are the two empty lines under the box.
  return out;
}

std::string AreaHeaderText(const AreaRecord& area, std::int64_t file_count, std::int64_t kb) {
  std::string out;
  for (const std::string& line : AreaHeaderLines(area, file_count, kb)) AppendLine(out, line);
  return out;
}

// 255 stays 255, while 256 and -1 become 0. A result is thus within 0 to 255 and fits the three
// digits of a file line.
std::int16_t ListedDownloads(std::int16_t downloads) {
  return downloads >= 256 || downloads < 0 ? std::int16_t{0} : downloads;
}

namespace {

// The figures between the name and the description, " SSSSSSSS [DDD] ", in
// one 16-byte piece: the size right-aligned in 8 columns (at most 65535 x
// 128 = 8388480, never wider) and the count in 3 digits. Written digit by
// digit from the right, as the list's million lines make this the hot loop.
constexpr std::size_t kFigures = 16;

// Needs downloads of at most 999 and a size of at most 8 digits. For 38400 bytes and 7 downloads
// the digits fill out[4] to out[8] and the count reads [007].
void PutFigures(char (&out)[kFigures], std::uint32_t bytes, std::uint32_t downloads) {
  std::memcpy(out, "          [000] ", kFigures);
  std::size_t at = 8;
  // The test comes after the digit, so an empty file still shows a 0.
  do {
    out[at--] = static_cast<char>('0' + bytes % 10);
    bytes /= 10;
  } while (bytes != 0);
  out[13] = static_cast<char>('0' + downloads % 10);
  out[12] = static_cast<char>('0' + downloads / 10 % 10);
  out[11] = static_cast<char>('0' + downloads / 100);
}

}  // namespace

// Appends to whatever the line already holds. Counts of 0 to 999 go through the fixed 16-byte
// piece; others need the general padding, as PutFigures has no room for a sign or a fourth digit.
void AppendFileLineContent(std::string& line, const DirEntry& entry, std::int16_t listed_downloads, bool is_new) {
  const std::string_view name = entry.FileName.view();
  const std::string_view description = entry.Description.view().substr(0, kDescriptionChars);
  if (listed_downloads < 0 || listed_downloads > 999) {  // not a listed count: printed as it is
    line += is_new ? '*' : ' ';
    line += name;
    line += ' ';
    common::AppendPadLeft(line, std::int64_t{entry.SizeBlocks} * 128, 8);
    line += " [";
    common::AppendZeroPad(line, listed_downloads, 3);
    line += "] ";
    line += description;
    return;
  }
  char figures[kFigures];
  PutFigures(figures, std::uint32_t{entry.SizeBlocks} * 128, static_cast<std::uint32_t>(listed_downloads));
  const std::size_t at = line.size();
  // Grown once to the exact length, so the sum must match the pieces copied below. The pointer is
  // taken only afterwards, because resizing may move the buffer.
  line.resize(at + 1 + name.size() + kFigures + description.size());
  char* out = line.data() + at;
  *out++ = is_new ? '*' : ' ';
  std::memcpy(out, name.data(), name.size());
  out += name.size();
  std::memcpy(out, figures, kFigures);
  out += kFigures;
  std::memcpy(out, description.data(), description.size());
}

// FileListSink::Area relies on the line end being the last thing appended when it cuts it off for
// the UTF-8 copy.
void AppendFileLine(std::string& line, const DirEntry& entry, std::int16_t listed_downloads, bool is_new) {
  AppendFileLineContent(line, entry, listed_downloads, is_new);
  line += platform::kLineEnd;
}

std::string FileLineText(const DirEntry& entry, std::int16_t listed_downloads, bool is_new) {
  std::string line;
  AppendFileLine(line, entry, listed_downloads, is_new);
  return line;
}

std::array<std::string, 2> ListFooterLines() {
  return {Run('-', 58), "This file list was created by " + QuotedProductLine()};
}

std::string ListFooterText() {
  std::string out;
  for (const std::string& line : ListFooterLines()) AppendLine(out, line);
  return out;
}

}  // namespace quorvane
