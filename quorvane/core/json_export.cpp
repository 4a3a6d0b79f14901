#include "quorvane/core/json_export.h"

#include <charconv>
#include <iterator>
#include <string>
#include <utility>

#include "common/numbers.h"
#include "quorvane/core/export_text.h"
#include "quorvane/core/product_line.h"

namespace quorvane {
namespace {

constexpr std::size_t kFlushAt = 1 << 16;
// The document's lines: its members at 2 spaces, the header's lines, the
// areas and the top ten at 4, each area's files at 6 below its "files".
constexpr JsonLayout kDocument{2, 0};
constexpr JsonLayout kList{4, 2};
constexpr JsonLayout kFiles{6, 5};

}  // namespace

JsonSink::JsonSink(platform::StagedOutputs& outputs, const std::string& path) { out_.CreateStagedHost(outputs, path); }

void JsonSink::Begin(const RunMoment& moment) {
  json_.OpenObject(kDocument);
  json_.Key("generator");
  json_.String(kProductLine);
  json_.Key("created");
  json_.String(IsoMoment(moment.clock));
  json_.Key("new_file_days");
  json_.Number(moment.new_file_days);
  json_.Key("header");
  json_.OpenArray(kList);
}

void JsonSink::HeaderLine(std::string_view line) { json_.String(line); }

void JsonSink::StartAreas() {
  if (areas_open_) return;
  json_.Close();  // the header
  json_.Key("areas");
  json_.OpenArray(kList);
  areas_open_ = true;
}

void JsonSink::File(const ListedFile& f) {
  json_.OpenObject();
  json_.Key("name");
  json_.String(f.entry.FileName.view());
  const std::int64_t bytes = std::int64_t{f.entry.SizeBlocks} * 128;
  json_.Key("size_bytes");
  json_.Number(bytes);
  json_.Key("size_listed");
  char digits[24];
  json_.PlainString(
      std::string_view(digits, static_cast<std::size_t>(std::to_chars(digits, std::end(digits), bytes).ptr - digits)));
  json_.Key("date");
  json_.String(std::string_view(reinterpret_cast<const char*>(f.entry.FileDate.data()), f.entry.FileDate.size()));
  json_.Key("iso_date");
  if (char iso[kIsoDateChars]; PutIsoDate(f.entry.FileDate, iso)) {
    json_.PlainString(std::string_view(iso, sizeof iso));
  } else {
    json_.Null();
  }
  json_.Key("downloads");
  json_.Number(f.downloads);
  json_.Key("downloads_stored");
  json_.Number(f.entry.Downloads);
  json_.Key("new");
  json_.Bool(f.is_new);
  json_.Key("description");
  json_.String(f.entry.Description.view());
  json_.Close();
}

void JsonSink::Area(const AreaListing& listing) {
  StartAreas();
  area_names_.emplace_back(listing.area.AreaName.view());
  json_.OpenObject();
  json_.Key("number");
  json_.Number(listing.number);
  json_.Key("name");
  json_.String(listing.area.AreaName.view());
  json_.Key("security_level");
  json_.Number(listing.area.SecurityLevel);
  json_.Key("file_count");
  json_.Number(static_cast<std::int64_t>(listing.files.size()));
  json_.Key("size_bytes");
  json_.Number(listing.size_blocks * 128);
  json_.Key("kb");
  json_.Number(listing.Kb());
  json_.KeyOnNewLine("files", kFiles.end_indent);
  json_.OpenArray(kFiles);
  for (const ListedFile& f : listing.files) {
    File(f);
    if (json_.Text().size() >= kFlushAt) WriteOut();
  }
  json_.Close();
  json_.Close();
  WriteOut();
}

void JsonSink::WriteOut() {
  out_.Write(json_.Text());
  json_.TakeText();
}

void JsonSink::End(const ListTotals& totals, const TopTable& top) {
  StartAreas();
  json_.Close();
  json_.Key("top10");
  json_.OpenArray(kList);
  std::int64_t rank = 0;
  for (const TopEntry& e : top.Filled()) {
    json_.OpenObject();
    json_.Key("rank");
    json_.Number(++rank);
    json_.Key("name");
    json_.String(e.Name.view());
    json_.Key("area");
    const bool known = e.area_number >= 1 && e.area_number <= static_cast<std::int64_t>(area_names_.size());
    json_.String(known ? std::string_view(area_names_[static_cast<std::size_t>(e.area_number - 1)]) : e.Area.view());
    json_.Key("downloads");
    json_.Number(e.Downloads);
    json_.Close();
  }
  json_.Close();
  json_.Key("totals");
  json_.OpenObject();
  const struct {
    JsonKey name;
    std::int64_t value;
  } figures[] = {
      {"areas", totals.areas},
      {"files", totals.files},
      {"size_bytes", totals.size_blocks * 128},
      {"kb", totals.size_blocks * 128 / 1024},
      {"downloads", totals.downloads},
      {"new_files", totals.new_files},
  };
  for (const auto& [name, value] : figures) {
    json_.Key(name);
    json_.Number(value);
  }
  json_.Close();
  json_.Close();  // the document
  WriteOut();
  out_.Write("\n");
  out_.Close();
}

}  // namespace quorvane
