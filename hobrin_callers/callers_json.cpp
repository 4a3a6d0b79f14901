/*
 * Builds the JSON document by hand as one string. CallersJson writes the opening members and the
 * separators between calls, and AppendCall writes one complete object on its own line, so
 * AppendCall must not end with a comma. Stored names and places go in through AppendJsonString,
 * because a quote or a CP437 byte in them would spoil the document.
 */
#include "hobrin_callers/callers_json.h"

#include "common/numbers.h"
#include "common/package_info.h"
#include "hobrin_callers/shown_text.h"

namespace hobrin_callers {
namespace {

// The year needs no padding, since CollectCalls lets only 1980 to 2107 through: 7 March 1995 gives
// 1995-03-07.
std::string IsoDate(const hobrin::HistoryRecord& r) {
  return common::Decimal(r.Year) + "-" + common::ZeroPad(r.Month, 2) + "-" + common::ZeroPad(r.Day, 2);
}

std::string IsoTime(const hobrin::HistoryRecord& r) {
  return common::ZeroPad(r.Hour, 2) + ":" + common::ZeroPad(r.Minute, 2) + ":" + common::ZeroPad(r.Second, 2);
}

void AppendCall(std::string& out, const Call& call, const ShowRequest& show) {
  const hobrin::HistoryRecord& r = call.fields;
  const bool mail = call.kind == CallKind::kMail;
  out += "    {\"record\": " + common::Decimal(call.record);
  out += ", \"kind\": ";
  out += mail ? "\"mail\"" : "\"bbs\"";
  out += ", \"name\": ";
  AppendJsonString(out, r.CallerName.view());
  if (show.places) {
    out += ", \"place\": ";
    AppendJsonString(out, r.CallerCity.view());
  }
  if (mail) {
    const std::string address = MailAddress(r);
    out += ", \"address\": ";
    out += address.empty() ? "null" : "\"" + address + "\"";
  }
  out += ", \"date\": \"" + IsoDate(r) + "\", \"time\": \"" + IsoTime(r) + "\"";
  out += ", \"in_progress\": ";
  out += call.in_progress ? "true" : "false";
  out += ", \"no_logoff\": ";
  out += call.no_logoff ? "true" : "false";
  // Until a logoff corrects it, the record holds the logon's figures: a logon clock of 36000
  // leaves 29536 in OnlineSeconds, which is no length of a call, so the reader gets null.
  if (call.Uncorrected()) {
    out += ", \"seconds\": null, \"bytes_up\": null, \"bytes_down\": null}";
  } else {
    out += ", \"seconds\": " + common::Decimal(r.OnlineSeconds) + ", \"bytes_up\": " + common::Decimal(r.BytesUp) +
           ", \"bytes_down\": " + common::Decimal(r.BytesDown) + "}";
  }
}

}  // namespace

std::string CallersJson(const CallList& list, const ShowRequest& show) {
  std::string out = "{\n  \"generator\": \"hobrin-callers " + std::string(common::kPackageVersion) + "\",\n";
  out += "  \"asked\": " + common::Decimal(static_cast<std::int64_t>(show.count)) + ",\n  \"calls\": [";
  for (std::size_t i = 0; i < list.calls.size(); ++i) {
    // The comma goes before each call but the first; with no calls at all the array closes as [].
    out += i == 0 ? "\n" : ",\n";
    AppendCall(out, list.calls[i], show);
  }
  // What was left out goes to the sysop on standard error, not to the
  // readers of the site: it names host paths.
  out += list.calls.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return out;
}

}  // namespace hobrin_callers
