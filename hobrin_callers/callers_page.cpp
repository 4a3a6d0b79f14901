/*
 * Builds the whole web page as one string: a fixed head with the style sheet inside it, the
 * table's heading row, one row for each call in the list's order, and the foot. CallersPage writes
 * the headings and AppendRow the cells, and the two must agree on the columns: caller, place, when
 * and three figures, where the place is dropped from both when show.places is false.
 */
#include "hobrin_callers/callers_page.h"

#include <string_view>

#include "common/numbers.h"
#include "common/package_info.h"
#include "hobrin_callers/shown_text.h"

namespace hobrin_callers {
namespace {

// The colours of Quorvane's page, so the two pages of a board look alike.
constexpr std::string_view kStyle = R"css(
:root{color-scheme:light dark;--bg:#f6f7fb;--fg:#1d2230;--muted:#5b6275;--card:#fff;--line:#dde1ea;
--head:#eef1f8;--stripe:#f9fafc;--live-bg:#d9f2e0;--live-fg:#0d5a26;--mail-bg:#e3ecfb;--mail-fg:#1f4e9a}
@media (prefers-color-scheme:dark){:root{--bg:#11141b;--fg:#e4e7ee;--muted:#9aa3b5;--card:#1a1f29;
--line:#2c3342;--head:#222938;--stripe:#1e2430;--live-bg:#163d24;--live-fg:#9fe3b5;--mail-bg:#1e2f4d;--mail-fg:#a9c6f5}}
*{box-sizing:border-box}
body{margin:0;background:var(--bg);color:var(--fg);font:16px/1.5 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif}
header{padding:1.5rem clamp(1rem,4vw,3rem) 1rem;background:var(--card);border-bottom:1px solid var(--line)}
h1{margin:0 0 .25rem;font-size:1.8rem}
.run{margin:0;color:var(--muted)}
main{margin:1rem clamp(.5rem,4vw,3rem);padding:1rem clamp(.75rem,2vw,1.5rem);background:var(--card);
border:1px solid var(--line);border-radius:12px}
.scroll{overflow-x:auto}
table{border-collapse:collapse;width:100%}
th,td{padding:.35rem .6rem;border-bottom:1px solid var(--line);text-align:left;vertical-align:top}
thead th{background:var(--head);font-weight:600;white-space:nowrap}
tbody tr:nth-child(even){background:var(--stripe)}
.num{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}
.when{white-space:nowrap;font-variant-numeric:tabular-nums}
.mark{display:inline-block;padding:0 .5rem;border-radius:999px;font:600 .8rem/1.6 system-ui,sans-serif}
.live{background:var(--live-bg);color:var(--live-fg)}
.mail{margin-left:.4rem;background:var(--mail-bg);color:var(--mail-fg)}
.open{background:var(--head);color:var(--muted)}
.empty{color:var(--muted);font-style:italic}
footer{padding:1rem clamp(1rem,4vw,3rem) 2rem;color:var(--muted);font-size:.9rem}
)css";

// Month, day and clock parts in two digits, 7 as 07, as the datetime attribute of a time element
// requires.
std::string Two(std::uint16_t n) { return common::ZeroPad(n, 2); }

// Whatever the kind of call, a row must fill the same number of columns: the name, the place if
// shown, the time, then either three figures or one cell spanning their three columns.
void AppendRow(std::string& out, const Call& call, const ShowRequest& show) {
  const hobrin::HistoryRecord& r = call.fields;
  const bool mail = call.kind == CallKind::kMail;
  out += "<tr><td>";
  // The record holds CP437 text and the page declares UTF-8, so a stored name or place must not be
  // added raw; an ampersand or angle bracket in it would also be read as markup.
  AppendHtml(out, r.CallerName.view());
  if (mail) out += "<span class=\"mark mail\">mail</span>";
  out += "</td>";
  if (show.places) {
    out += "<td>";
    // A mail session shows its address in the place column, or plain words when it has none; its
    // CallerCity is not shown here, though the JSON document does give it.
    if (mail) {
      const std::string address = MailAddress(r);
      out += address.empty() ? "mail session" : address;
    } else {
      AppendHtml(out, r.CallerCity.view());
    }
    out += "</td>";
  }
  // The attribute carries the seconds and the visible text stops at the minute:
  // 1995-03-07T21:04:09 is shown as 1995-03-07 21:04. No zone offset is given, because the stamp
  // is in the board's local time.
  const std::string date = common::Decimal(r.Year) + "-" + Two(r.Month) + "-" + Two(r.Day);
  const std::string time = Two(r.Hour) + ":" + Two(r.Minute);
  out += "<td class=\"when\"><time datetime=\"" + date + "T" + time + ":" + Two(r.Second) + "\">" + date + " " + time +
         "</time></td>";
  // CollectCalls sets at most one of these two flags, and under either the stored figures are
  // still the logon's, so a mark takes their place instead of misleading minutes and kilobytes.
  if (call.in_progress) {
    out += "<td colspan=\"3\"><span class=\"mark live\">on line now</span></td>";
  } else if (call.no_logoff) {
    out += "<td colspan=\"3\"><span class=\"mark open\">not logged off</span></td>";
  } else {
    out += "<td class=\"num\">" + common::Decimal(Minutes(r.OnlineSeconds)) + "</td><td class=\"num\">" +
           common::Decimal(Kilobytes(r.BytesUp)) + "</td><td class=\"num\">" + common::Decimal(Kilobytes(r.BytesDown)) +
           "</td>";
  }
  out += "</tr>\n";
}

}  // namespace

std::string CallersPage(const CallList& list, const ShowRequest& show) {
  // This is the number asked for, not the number of rows: a history with 4 calls still says the
  // last 15 when 15 were asked for.
  const std::string count = common::Decimal(static_cast<std::int64_t>(show.count));
  const std::string generator = "hobrin-callers " + std::string(common::kPackageVersion);
  std::string out = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                    "<meta name=\"color-scheme\" content=\"light dark\">\n<meta name=\"generator\" content=\"" +
                    generator + "\">\n<title>Last callers</title>\n<style>";
  // The style sheet goes in unescaped, so it must never contain a closing style tag.
  out += kStyle;
  out += "</style>\n</head>\n<body>\n<header>\n<h1>Last callers</h1>\n<p class=\"run\">The last " + count +
         " calls to the board, the newest first.</p>\n</header>\n<main>\n<div class=\"scroll\" tabindex=\"0\" "
         "role=\"region\" aria-label=\"The last callers\">\n<table>\n"
         "<caption class=\"run\">Minutes on line, and kilobytes uploaded and downloaded during each call</caption>\n"
         "<thead><tr><th scope=\"col\">Caller</th>";
  if (show.places) out += "<th scope=\"col\">From</th>";
  out +=
      "<th scope=\"col\">When</th><th scope=\"col\" class=\"num\">Minutes</th>"
      "<th scope=\"col\" class=\"num\">KB up</th><th scope=\"col\" class=\"num\">KB down</th></tr></thead>\n<tbody>\n";
  for (const Call& call : list.calls) AppendRow(out, call, show);
  // The single cell spans the full table: caller, from, when and three figures make 6, or 5
  // without the place. A new column has to be counted here as well.
  if (list.calls.empty())
    out += "<tr><td class=\"empty\" colspan=\"" + std::string(show.places ? "6" : "5") +
           "\">No calls recorded yet.</td></tr>\n";
  out += "</tbody>\n</table>\n</div>\n</main>\n<footer>Written by " + generator + ".</footer>\n</body>\n</html>\n";
  return out;
}

}  // namespace hobrin_callers
