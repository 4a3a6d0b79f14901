#include "quorvane/core/json_export.h"

#include <charconv>
#include <cstdio>

#include "common/numbers.h"
#include "quorvane/core/export_text.h"
#include "quorvane/core/product_line.h"

namespace quorvane {
namespace {

constexpr std::size_t kFlushAt = 1 << 16;

void Quoted(std::string& out, std::string_view cp437) {
  out += '"';
  AppendJsonText(out, cp437);
  out += '"';
}

void Number(std::string& out, std::int64_t n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
}

}  // namespace

JsonSink::JsonSink(platform::StagedOutputs& outputs, const std::string& path) { out_.CreateStagedHost(outputs, path); }

void JsonSink::Begin(const RunMoment& moment) {
  text_ += "{\n  \"generator\": ";
  Quoted(text_, kProductLine);
  text_ += ",\n  \"created\": \"" + IsoMoment(moment.clock) + "\",\n  \"new_file_days\": ";
  Number(text_, moment.new_file_days);
  text_ += ",\n  \"header\": [";
}

void JsonSink::HeaderLine(std::string_view line) {
  text_ += first_header_line_ ? "\n    " : ",\n    ";
  first_header_line_ = false;
  Quoted(text_, line);
}

void JsonSink::StartAreas() {
  if (areas_open_) return;
  text_ += first_header_line_ ? "],\n  \"areas\": [" : "\n  ],\n  \"areas\": [";
  areas_open_ = true;
}

void JsonSink::Area(const AreaListing& listing) {
  StartAreas();
  std::string& t = text_;
  t += first_area_ ? "\n    {\"number\": " : ",\n    {\"number\": ";
  first_area_ = false;
  Number(t, listing.number);
  t += ", \"name\": ";
  Quoted(t, listing.area.AreaName.view());
  t += ", \"security_level\": ";
  Number(t, listing.area.SecurityLevel);
  t += ", \"file_count\": ";
  Number(t, static_cast<std::int64_t>(listing.files.size()));
  t += ", \"size_bytes\": ";
  Number(t, listing.size_blocks * 128);
  t += ", \"kb\": ";
  Number(t, listing.Kb());
  t += ",\n     \"files\": [";
  bool first = true;
  for (const ListedFile& f : listing.files) {
    t += first ? "\n      {\"name\": " : ",\n      {\"name\": ";
    first = false;
    Quoted(t, f.entry.FileName.view());
    t += ", \"size_bytes\": ";
    const std::int64_t bytes = std::int64_t{f.entry.SizeBlocks} * 128;
    Number(t, bytes);
    t += ", \"size_listed\": \"";
    Number(t, bytes);
    t += "\", \"date\": ";
    Quoted(t, std::string_view(reinterpret_cast<const char*>(f.entry.FileDate.data()), f.entry.FileDate.size()));
    t += ", \"iso_date\": ";
    if (const auto iso = IsoDate(f.entry.FileDate)) {
      t += '"';
      t += *iso;
      t += '"';
    } else {
      t += "null";
    }
    t += ", \"downloads\": ";
    Number(t, f.downloads);
    t += ", \"downloads_stored\": ";
    Number(t, f.entry.Downloads);
    t += ", \"new\": ";
    t += f.is_new ? "true" : "false";
    t += ", \"description\": ";
    Quoted(t, f.entry.Description.view());
    t += '}';
    if (t.size() >= kFlushAt) {
      out_.Write(t);
      t.clear();
    }
  }
  t += first ? "]}" : "\n     ]}";
  out_.Write(t);
  t.clear();
}

void JsonSink::End(const ListTotals& totals, const TopTable& top) {
  StartAreas();
  std::string& t = text_;
  t += first_area_ ? "],\n  \"top10\": [" : "\n  ],\n  \"top10\": [";
  std::int64_t rank = 0;
  for (const TopEntry& e : top.Filled()) {
    t += rank == 0 ? "\n    {\"rank\": " : ",\n    {\"rank\": ";
    Number(t, ++rank);
    t += ", \"name\": ";
    Quoted(t, e.Name.view());
    t += ", \"area\": ";
    Quoted(t, e.Area.view());
    t += ", \"downloads\": ";
    Number(t, e.Downloads);
    t += '}';
  }
  t += rank == 0 ? "],\n" : "\n  ],\n";
  t += "  \"totals\": {\"areas\": ";
  Number(t, totals.areas);
  t += ", \"files\": ";
  Number(t, totals.files);
  t += ", \"size_bytes\": ";
  Number(t, totals.size_blocks * 128);
  t += ", \"kb\": ";
  Number(t, totals.size_blocks * 128 / 1024);
  t += ", \"downloads\": ";
  Number(t, totals.downloads);
  t += ", \"new_files\": ";
  Number(t, totals.new_files);
  t += "}\n}\n";
  out_.Write(t);
  t.clear();
  out_.Close();
}

}  // namespace quorvane
