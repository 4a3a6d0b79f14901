#include "quorvane/core/json_export.h"

#include <charconv>
#include <cstdio>
#include <ctime>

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

std::string IsoMoment(const platform::DosDateTime& clock) {
  std::tm local{};
  local.tm_year = static_cast<int>(clock.date.year) - 1900;
  local.tm_mon = static_cast<int>(clock.date.month) - 1;
  local.tm_mday = static_cast<int>(clock.date.day);
  local.tm_hour = static_cast<int>(clock.time.hour);
  local.tm_min = static_cast<int>(clock.time.minute);
  local.tm_sec = static_cast<int>(clock.time.second);
  // The local fields read as UTC, less the moment itself: the zone's offset.
  const long long offset_minutes = (static_cast<long long>(::timegm(&local)) - clock.seconds_since_1970) / 60;
  const long long magnitude = offset_minutes < 0 ? -offset_minutes : offset_minutes;
  char text[40];
  std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u%c%02lld:%02lld", clock.date.year, clock.date.month,
                clock.date.day, clock.time.hour, clock.time.minute, clock.time.second, offset_minutes < 0 ? '-' : '+',
                magnitude / 60, magnitude % 60);
  return text;
}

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
