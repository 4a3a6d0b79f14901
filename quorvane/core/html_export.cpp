#include "quorvane/core/html_export.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "common/numbers.h"
#include "platform/runtime_error.h"
#include "quorvane/core/export_text.h"
#include "quorvane/core/product_line.h"

namespace quorvane {
namespace {

constexpr std::size_t kFlushAt = 1 << 16;
constexpr char kIndexName[] = "the page's index (a temporary file)";

std::string Html(std::string_view cp437) {
  std::string out;
  AppendHtmlText(out, cp437);
  return out;
}
}  // namespace

void AppendGrouped(std::string& out, std::int64_t n) {
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, n < 0 ? -n : n).ptr;
  const std::size_t size = static_cast<std::size_t>(end - digits);
  if (n < 0) out += '-';
  const std::size_t lead = size % 3;
  for (std::size_t i = 0; i < size; ++i) {
    if (i != 0 && i >= lead && (i - lead) % 3 == 0) out += ',';
    out += digits[i];
  }
}

std::string Grouped(std::int64_t n) {
  std::string out;
  AppendGrouped(out, n);
  return out;
}

namespace {

std::string AreaId(std::int64_t number) { return "area-" + common::Decimal(number); }

const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

constexpr std::string_view kStyle = R"css(
:root{color-scheme:light dark;--bg:#f6f7fb;--fg:#1d2230;--muted:#5b6275;--card:#fff;--line:#dde1ea;
--accent:#1f5fbf;--head:#eef1f8;--new-bg:#fff3c4;--new-fg:#6b4a00;--stripe:#f9fafc}
@media (prefers-color-scheme:dark){:root{--bg:#11141b;--fg:#e4e7ee;--muted:#9aa3b5;--card:#1a1f29;
--line:#2c3342;--accent:#7fb0ff;--head:#222938;--new-bg:#4a3b00;--new-fg:#ffe08a;--stripe:#1e2430}}
*{box-sizing:border-box}
body{margin:0;background:var(--bg);color:var(--fg);font:16px/1.5 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif;
display:flex;flex-direction:column;min-height:100vh}
a{color:var(--accent)}
.page-head{order:0;padding:1.5rem clamp(1rem,4vw,3rem) 1rem;background:var(--card);border-bottom:1px solid var(--line)}
h1{margin:0 0 .25rem;font-size:1.8rem}
.run{margin:0;color:var(--muted)}
.banner{margin:1rem 0 0;padding:.75rem 1rem;overflow-x:auto;background:var(--head);border-radius:8px;
font:14px/1.25 ui-monospace,"DejaVu Sans Mono",Menlo,Consolas,monospace}
.jump{margin:.75rem 0 0;display:flex;gap:1rem;flex-wrap:wrap}
#index{order:1}#top10{order:2}main{order:3}#totals{order:4}footer{order:5}
.block,main>section{margin:1rem clamp(.5rem,4vw,3rem);padding:1rem clamp(.75rem,2vw,1.5rem);background:var(--card);
border:1px solid var(--line);border-radius:12px}
h2{margin:0 0 .25rem;font-size:1.3rem}
.facts{margin:0 0 .75rem;color:var(--muted)}
.scroll{overflow-x:auto}
table{border-collapse:collapse;width:100%}
th,td{padding:.35rem .6rem;border-bottom:1px solid var(--line);text-align:left;vertical-align:top}
thead th{background:var(--head);font-weight:600;white-space:nowrap}
tbody tr:nth-child(even){background:var(--stripe)}
.num{text-align:right;font-variant-numeric:tabular-nums;white-space:nowrap}
.date{white-space:nowrap}
.file{font-family:ui-monospace,"DejaVu Sans Mono",Menlo,Consolas,monospace;white-space:nowrap}
.mark{display:inline-block;margin-left:.4rem;padding:0 .4rem;border-radius:999px;background:var(--new-bg);
color:var(--new-fg);font:600 .75rem/1.5 system-ui,sans-serif;text-transform:uppercase;letter-spacing:.04em}
tr.new td{font-weight:500}
.empty{color:var(--muted);font-style:italic}
footer{padding:1rem clamp(1rem,4vw,3rem) 2rem;color:var(--muted);font-size:.9rem}
)css";

}  // namespace

std::string_view PageStyle() { return kStyle; }

HtmlSink::HtmlSink(platform::StagedOutputs& outputs, const std::string& path) { out_.CreateStagedHost(outputs, path); }

void HtmlSink::Begin(const RunMoment& moment) {
  moment_iso_ = IsoMoment(moment.clock);
  const platform::DosDateTime& c = moment.clock;
  char shown[64];
  std::snprintf(shown, sizeof shown, "%u %s %u, %02u:%02u", c.date.day, kMonths[(c.date.month + 11) % 12], c.date.year,
                c.time.hour, c.time.minute);
  moment_shown_ = shown;
  new_file_days_ = moment.new_file_days;
  index_.reset(std::tmpfile());
  if (!index_)
    platform::RunError(platform::dos_error::kDiskWrite, platform::IoOperation::kCreate, kIndexName,
                       std::strerror(errno));
}

void HtmlSink::HeaderLine(std::string_view line) { header_.emplace_back(line); }

void HtmlSink::Spool(const std::string& row) {
  if (std::fwrite(row.data(), 1, row.size(), index_.get()) != row.size())
    platform::RunError(platform::dos_error::kDiskWrite, platform::IoOperation::kWrite, kIndexName,
                       std::strerror(errno));
}

namespace {

// The first line of the header with text in it names the page.
void AppendTitle(std::string& t, const std::vector<std::string>& header) {
  for (const std::string& line : header) {
    const std::size_t from = line.find_first_not_of(" \t");
    if (from == std::string::npos) continue;
    const std::size_t to = line.find_last_not_of(" \t");
    AppendHtmlText(t, std::string_view(line).substr(from, to - from + 1));
    t += " \xE2\x80\x94 file list";
    return;
  }
  t += "File list";
}

void AppendFileRow(std::string& t, const ListedFile& f) {
  t += f.is_new ? "<tr class=\"new\"><td class=\"file\">" : "<tr><td class=\"file\">";
  AppendHtmlText(t, f.entry.FileName.view());
  if (f.is_new) t += " <strong class=\"mark\">new</strong>";
  t += "</td><td class=\"num\">";
  AppendGrouped(t, std::int64_t{f.entry.SizeBlocks} * 128);
  t += "</td><td class=\"date\">";
  if (const auto iso = IsoDate(f.entry.FileDate)) {
    t += "<time datetime=\"" + *iso + "\">" + *iso + "</time>";
  } else {
    AppendHtmlText(t,
                   std::string_view(reinterpret_cast<const char*>(f.entry.FileDate.data()), f.entry.FileDate.size()));
  }
  t += "</td><td class=\"num\">";
  AppendGrouped(t, f.downloads);
  t += "</td><td>";
  AppendHtmlText(t, f.entry.Description.view());
  t += "</td></tr>\n";
}

void AppendTopTen(std::string& t, const TopTable& top) {
  t += "<section id=\"top10\" class=\"block\" aria-labelledby=\"top10-title\">\n<h2 id=\"top10-title\">Top 10 "
       "downloads</h2>\n";
  if (top.filled == 0) {
    t += "<p class=\"empty\">No file has been downloaded yet.</p>\n";
  } else {
    t += "<div class=\"scroll\"><table>\n<thead><tr><th scope=\"col\" class=\"num\">Rank</th><th "
         "scope=\"col\">File</th><th scope=\"col\" class=\"num\">Downloads</th><th "
         "scope=\"col\">Area</th></tr></thead>\n<tbody>\n";
    int rank = 0;
    for (const TopEntry& e : top.Filled()) {
      t += "<tr><td class=\"num\">" + std::to_string(++rank) + "</td><td class=\"file\">" + Html(e.Name.view()) +
           "</td><td class=\"num\">" + common::Decimal(e.Downloads) + "</td><td>" + Html(e.Area.view()) +
           "</td></tr>\n";
    }
    t += "</tbody>\n</table></div>\n";
  }
  t += "</section>\n";
}

void AppendTotals(std::string& t, const ListTotals& totals) {
  t += "<section id=\"totals\" class=\"block\" aria-labelledby=\"totals-title\">\n<h2 "
       "id=\"totals-title\">Totals</h2>\n<table>\n<tbody>\n";
  const std::pair<const char*, std::int64_t> rows[] = {
      {"Areas", totals.areas},         {"Files", totals.files},
      {"New files", totals.new_files}, {"Size (KB)", totals.size_blocks * 128 / 1024},
      {"Downloads", totals.downloads},
  };
  for (const auto& [what, value] : rows)
    t += "<tr><th scope=\"row\">" + std::string(what) + "</th><td class=\"num\">" + Grouped(value) + "</td></tr>\n";
  t += "</tbody>\n</table>\n</section>\n";
}

}  // namespace

void HtmlSink::StartBody() {
  if (body_started_) return;
  body_started_ = true;
  std::string& t = text_;
  t += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
       "<meta name=\"color-scheme\" content=\"light dark\">\n<meta name=\"generator\" content=\"";
  t += kProductLine;
  t += "\">\n<title>";
  AppendTitle(t, header_);
  t += "</title>\n<style>";
  t += kStyle;
  t += "</style>\n</head>\n<body>\n";
  PageHeader();
  t += "<main>\n";
}

void HtmlSink::PageHeader() {
  std::string& t = text_;
  t += "<header class=\"page-head\">\n<h1>File list</h1>\n<p class=\"run\">Written by ";
  t += kProductLine;
  t += " on <time datetime=\"" + moment_iso_ + "\">" + moment_shown_ + "</time>. Files marked ";
  t += "<span class=\"mark\">new</span> are less than ";
  t += common::Decimal(new_file_days_);
  t += new_file_days_ == 1 ? " day old.</p>\n" : " days old.</p>\n";
  if (!header_.empty()) {
    // A parser drops a line end right after <pre>'s start tag: this one, so
    // that a header's own first line, empty or not, is kept.
    t += "<pre class=\"banner\">\n";
    for (const std::string& line : header_) {
      AppendHtmlText(t, line);
      t += '\n';
    }
    t += "</pre>\n";
  }
  header_.clear();
  t += "<nav class=\"jump\" aria-label=\"On this page\"><a href=\"#index\">Areas</a> <a href=\"#top10\">Top 10 "
       "downloads</a> <a href=\"#totals\">Totals</a></nav>\n</header>\n";
}

void HtmlSink::Area(const AreaListing& listing) {
  StartBody();
  const std::string id = AreaId(listing.number);
  const std::string name = Html(listing.area.AreaName.view());
  const std::size_t count = listing.files.size();
  std::string& t = text_;
  t += "<section id=\"" + id + "\" aria-labelledby=\"" + id + "-title\">\n<h2 id=\"" + id + "-title\">" + name +
       "</h2>\n<p class=\"facts\">Security level " + common::Decimal(listing.area.SecurityLevel) + " \xC2\xB7 " +
       Grouped(static_cast<std::int64_t>(count)) + (count == 1 ? " file" : " files") + " \xC2\xB7 " +
       Grouped(listing.Kb()) + " KB</p>\n";
  if (count == 0) {
    t += "<p class=\"empty\">No files in this area.</p>\n";
  } else {
    t += "<div class=\"scroll\"><table>\n<thead><tr><th scope=\"col\">File</th><th scope=\"col\" class=\"num\">Size "
         "(bytes)</th><th scope=\"col\">Date</th><th scope=\"col\" class=\"num\">Downloads</th><th "
         "scope=\"col\">Description</th></tr></thead>\n<tbody>\n";
    for (const ListedFile& f : listing.files) {
      AppendFileRow(t, f);
      if (t.size() >= kFlushAt) {
        out_.Write(t);
        t.clear();
      }
    }
    t += "</tbody>\n</table></div>\n";
  }
  t += "</section>\n";
  out_.Write(t);
  t.clear();
  Spool("<tr><th scope=\"row\"><a href=\"#" + id + "\">" + name + "</a></th><td class=\"num\">" +
        common::Decimal(listing.area.SecurityLevel) + "</td><td class=\"num\">" +
        Grouped(static_cast<std::int64_t>(count)) + "</td><td class=\"num\">" + Grouped(listing.Kb()) + "</td></tr>\n");
}

// The index rows, as spooled area by area, into the page.
void HtmlSink::CopyIndexRows() {
  if (std::fflush(index_.get()) != 0 || std::fseek(index_.get(), 0, SEEK_SET) != 0)
    platform::RunError(platform::dos_error::kDiskWrite, platform::IoOperation::kWrite, kIndexName,
                       std::strerror(errno));
  char buffer[1 << 14];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, index_.get())) > 0;)
    out_.Write(std::string_view(buffer, got));
  if (std::ferror(index_.get()) != 0)
    platform::RunError(platform::dos_error::kDiskRead, platform::IoOperation::kRead, kIndexName, "read failed");
}

void HtmlSink::End(const ListTotals& totals, const TopTable& top) {
  StartBody();
  std::string& t = text_;
  if (totals.areas == 0) t += "<p class=\"empty\">No file areas.</p>\n";
  t += "</main>\n<nav id=\"index\" class=\"block\" aria-labelledby=\"index-title\">\n<h2 "
       "id=\"index-title\">Areas</h2>\n";
  t += "<div class=\"scroll\"><table>\n<thead><tr><th scope=\"col\">Area</th><th scope=\"col\" class=\"num\">Security "
       "level</th><th scope=\"col\" class=\"num\">Files</th><th scope=\"col\" class=\"num\">KB</th></tr></thead>\n"
       "<tbody>\n";
  out_.Write(t);
  t.clear();
  CopyIndexRows();
  t += "</tbody>\n</table></div>\n</nav>\n";
  AppendTopTen(t, top);
  AppendTotals(t, totals);
  t += "<footer>This file list was created by &quot;" + std::string(kProductLine) +
       "&quot;.</footer>\n</body>\n</html>\n";
  out_.Write(t);
  t.clear();
  out_.Close();
}

}  // namespace quorvane
