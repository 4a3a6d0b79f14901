#include "hobrin_dump/json_dump.h"

#include <cstdio>

#include "common/cp437.h"
#include "common/escaped_text.h"
#include "hobrin_dump/dump_text.h"

namespace hobrin_dump {

namespace {

// A host path as a JSON string: its bytes are the host's, not CP437; only
// control bytes are shown in caret form.
std::string FileJson(const std::string& file) { return JsonString(common::EscapeControlBytes(file)); }

std::string Field(const char* name, const std::string& value, bool last = false) {
  return std::string("\"") + name + "\": " + value + (last ? "" : ", ");
}

std::string RecordJson(std::size_t number, const hobrin::HistoryRecord& r) {
  char date_time[64];
  std::snprintf(date_time, sizeof date_time, "%04u-%02u-%02u %02u:%02u:%02u", r.Year, r.Month, r.Day, r.Hour, r.Minute,
                r.Second);
  const bool bbs_call = r.Zone == 0 && r.Point == 0;
  return "{" + Field("number", std::to_string(number)) + Field("date_time", JsonString(date_time)) +
         Field("zone", std::to_string(r.Zone)) + Field("net", std::to_string(r.PhoneGroupA)) +
         Field("node", std::to_string(r.PhoneGroupB)) + Field("point", std::to_string(r.Point)) +
         Field("bbs_call", bbs_call ? "true" : "false") + Field("name", JsonString(ReadableUtf8(r.CallerName.view()))) +
         Field("from", JsonString(ReadableUtf8(r.CallerCity.view()))) +
         Field("online_seconds", std::to_string(r.OnlineSeconds)) + Field("bytes_up", std::to_string(r.BytesUp)) +
         Field("bytes_down", std::to_string(r.BytesDown)) + Field("cost", std::to_string(r.Cost), true) + "}";
}

}  // namespace

std::string HistoryJson(const std::string& file, std::size_t first, const std::vector<hobrin::HistoryRecord>& records,
                        std::size_t partial_bytes) {
  std::string out = "{" + Field("file", FileJson(file)) + "\"records\": [";
  for (std::size_t i = 0; i < records.size(); ++i)
    out += (i == 0 ? "\n  " : ",\n  ") + RecordJson(first + i, records[i]);
  out += records.empty() ? "], " : "\n], ";
  return out + Field("partial_record_bytes", std::to_string(partial_bytes), true) + "}\n";
}

std::string LastCallJson(const std::string& file, const hobrin::LastCallBlock& block) {
  return "{" + Field("file", FileJson(file)) + "\"last_call\": {" +
         Field("name", JsonString(ReadableUtf8(block.CallerName.view()))) +
         Field("from", JsonString(ReadableUtf8(block.CallerCity.view()))) +
         Field("phone_groups",
               "[" + std::to_string(block.PhoneGroupA) + ", " + std::to_string(block.PhoneGroupB) + "]") +
         Field("call_time", std::to_string(block.CallTime)) +
         Field("call_time_local", JsonString(LocalTimeText(block.CallTime)), true) + "}}\n";
}

}  // namespace hobrin_dump
