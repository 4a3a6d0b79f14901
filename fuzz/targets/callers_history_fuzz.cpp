// hobrin-callers' reading of inbound.his from its end, on any bytes: it
// never stops on a damaged history, lists exactly the whole and readable
// calls it is asked for (newest first), and every output it makes of them
// holds no control byte of the records and no line past 79 columns.
//   byte 0: how many calls (1 to 256); byte 1: bit 0 no places, bit 1 no
//   mail sessions, bit 2 a state file naming the last record with its own
//   figures (a call on line); the rest: the history.
#include <algorithm>

#include "common/record_layout.h"
#include "fixtures/support/file_bytes.h"
#include "fuzz/support/fuzz_check.h"
#include "hobrin_callers/bulletins.h"
#include "hobrin_callers/callers_json.h"
#include "hobrin_callers/callers_page.h"

namespace {

using hobrin::kHistoryRecordSize;

// What the list must hold, from a plain walk over every record.
std::vector<std::int64_t> ModelCalls(std::string_view history, std::size_t count, bool mail) {
  std::vector<std::int64_t> calls;
  const std::int64_t whole = static_cast<std::int64_t>(history.size() / kHistoryRecordSize);
  for (std::int64_t n = whole - 1; n >= 0 && calls.size() < count; --n) {
    hobrin_callers::RawRecord raw;
    raw.number = n;
    std::copy_n(history.begin() + n * static_cast<std::int64_t>(kHistoryRecordSize), kHistoryRecordSize,
                raw.bytes.begin());
    const auto r = common::Decode<hobrin::HistoryRecord>(raw.bytes);
    const bool header =
        n == 0 && r.Year == 0 && r.Month == 0 && r.Day == 0 && r.Hour == 0 && r.Minute == 0 && r.Second == 0;
    if (header || hobrin_callers::Damage(raw, r)) continue;
    if (!mail && !hobrin_callers::WrittenByHobrin(r)) continue;
    calls.push_back(n);
  }
  return calls;
}

// No byte below 20h but the line ends (and, in the colour bulletin, the ESC
// of its own sequences, which are all of the form ESC "[" digits/";" letter).
void CheckText(std::string_view text, bool colour, std::size_t widest, const char* what) {
  std::size_t column = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      column = 0;
      continue;
    }
    if (colour && c == 0x1B) {
      fuzz::Check(i + 1 < text.size() && text[i + 1] == '[', "an ESC starts a sequence of the bulletin's own");
      std::size_t j = i + 2;
      while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == ';')) ++j;
      fuzz::Check(j < text.size() && (text[j] == 'm' || text[j] == 'C' || text[j] == 'J'), "a known sequence");
      i = j;
      continue;
    }
    fuzz::Check(c >= 0x20 && c != 0x7F, what);
    ++column;
    if (!colour) fuzz::Check(column <= widest, "no line past 79 columns");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t count = std::size_t{data[0]} + 1;
  const bool places = (data[1] & 1) == 0, mail = (data[1] & 2) == 0, on_line = (data[1] & 4) != 0;
  const std::string_view history = fuzz::AsText(data + 2, size - 2);
  const auto file = fuzz::WorkDir() / "inbound.his";
  fixtures::WriteFile(file, std::string(history));

  hobrin_callers::OpenCalls open;
  const std::int64_t whole = static_cast<std::int64_t>(history.size() / kHistoryRecordSize);
  if (on_line && whole > 0) {
    const auto last = common::Decode<hobrin::HistoryRecord>(
        fuzz::AsBytes(history.substr(static_cast<std::size_t>(whole - 1) * kHistoryRecordSize, kHistoryRecordSize)));
    hobrin::NodeState state;
    state.LogonTime = static_cast<std::uint16_t>(0U - last.OnlineSeconds);
    state.LogonBytesUp = last.BytesUp;
    state.LogonBytesDown = last.BytesDown;
    state.RecordIndex = whole - 1;
    state.Complete = true;
    open[state.RecordIndex] = state;
  }
  hobrin_callers::CallList list;
  const bool stopped = fuzz::RaisesRunError([&] {
    const hobrin_callers::HistoryTail tail(file.string());
    list = hobrin_callers::CollectCalls(tail, {count, mail}, open);
  });
  fuzz::Check(!stopped, "a damaged history never stops the run");

  const std::vector<std::int64_t> expected = ModelCalls(history, count, mail);
  fuzz::Check(list.calls.size() == expected.size(), "every whole and readable call up to the count");
  for (std::size_t i = 0; i < list.calls.size(); ++i) {
    const hobrin_callers::Call& call = list.calls[i];
    fuzz::Check(call.record == expected[i], "the calls newest first, as the model finds them");
    fuzz::Check((call.kind == hobrin_callers::CallKind::kBbs) == hobrin_callers::WrittenByHobrin(call.fields),
                "a record is Hobrin's exactly when its mail words are 0");
    fuzz::Check(call.in_progress ==
                    (on_line && call.record == whole - 1 && call.kind == hobrin_callers::CallKind::kBbs),
                "on line exactly when a state file names the record with its figures");
  }
  fuzz::Check((history.size() % kHistoryRecordSize != 0) ==
                  (!list.left_out.empty() && list.left_out.front().why == "a partial record"),
              "a partial last record is named first");

  const hobrin_callers::ShowRequest show{count, places};
  CheckText(hobrin_callers::CallersMsgText(list, show), false, 79, "no control byte in CALLERS.MSG");
  CheckText(hobrin_callers::CallersClrText(list, show), true, 0, "no control byte of a record in CALLERS.CLR");
  CheckText(hobrin_callers::CallersJson(list, show), false, SIZE_MAX, "no control byte in the JSON document");
  const std::string page = hobrin_callers::CallersPage(list, show);
  CheckText(page, false, SIZE_MAX, "no control byte in the page");
  // Every text is escaped: a name can add no row and no element.
  std::size_t rows = 0;
  for (std::size_t at = page.find("<tr>"); at != std::string::npos; at = page.find("<tr>", at + 1)) ++rows;
  fuzz::Check(rows == list.calls.size() + 1 + (list.calls.empty() ? 1 : 0),
              "one row a call, the heading's, or the empty one");
  fuzz::Check(page.find("<script") == std::string::npos, "no script in the page");
  return 0;
}
