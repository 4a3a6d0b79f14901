#include "quorvane/core/html_export.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "common/numbers.h"
#include "platform/early_writeback.h"
#include "platform/full_write.h"
#include "platform/runtime_error.h"
#include "quorvane/core/atom_export.h"
#include "quorvane/core/export_text.h"
#include "quorvane/core/product_line.h"

namespace quorvane {
namespace {

std::string SpoolName(const std::string& page) { return "the page's areas (a temporary file beside " + page + ")"; }

std::string Html(std::string_view cp437) {
  std::string out;
  AppendHtmlText(out, cp437);
  return out;
}

}  // namespace

namespace {

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t size = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (size == 0 || i + size > text.size()) return false;
    for (std::size_t k = 1; k < size; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) return false;
    i += size;
  }
  return true;
}

}  // namespace

void AppendHtmlUtf8(std::string& out, std::string_view text) {
  if (!IsUtf8(text)) {
    AppendHtmlText(out, text);
    return;
  }
  for (const char ch : text) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F ? ' ' : ch;
    }
  }
}

namespace {}  // namespace

void AppendGrouped(std::string& out, std::int64_t n) {
  // Built from the right, a comma before each three digits, and appended
  // at once: two million figures in a large board's page.
  constexpr int kGroup = 3;
  char text[32];  // 19 digits, 6 commas and a sign
  char* const end = std::end(text);
  char* p = end;
  std::uint64_t rest = n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  for (int in_group = 0;; ++in_group) {
    if (in_group == kGroup) {
      *--p = ',';
      in_group = 0;
    }
    *--p = static_cast<char>('0' + rest % 10);
    rest /= 10;
    if (rest == 0) break;
  }
  if (n < 0) *--p = '-';
  out.append(p, static_cast<std::size_t>(end - p));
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

// The filter: a search field the script adds to the header, which hides the
// rows (and the areas left empty) without the words typed in their text.
// Without the script the page lacks the field and nothing else.
constexpr std::string_view kFilterScript = R"js(
(() => {
  const main = document.getElementById("files"), head = document.querySelector(".page-head");
  if (!main || !head) return;
  const form = document.createElement("form");
  form.className = "filter";
  form.setAttribute("role", "search");
  form.innerHTML = '<label for="find">Find a file</label><input id="find" type="search" autocomplete="off" ' +
    'placeholder="part of a name or a word"><output for="find" aria-live="polite"></output>';
  form.addEventListener("submit", (e) => e.preventDefault());
  head.append(form);
  const input = form.querySelector("input"), said = form.querySelector("output");
  let rows = null, timer = 0;
  const run = () => {
    rows ??= [...main.querySelectorAll("section")].map((s) =>
      [s, [...s.querySelectorAll("tbody tr")].map((r) => [r, r.textContent.toLowerCase()])]);
    const words = input.value.toLowerCase().split(/\s+/).filter(Boolean);
    let shown = 0;
    for (const [section, list] of rows) {
      let left = 0;
      for (const [row, text] of list) {
        const keep = words.every((w) => text.includes(w));
        row.hidden = !keep;
        left += keep;
      }
      section.hidden = words.length > 0 && left === 0;
      shown += left;
    }
    said.textContent = words.length ? shown + (shown === 1 ? " file" : " files") : "";
  };
  input.addEventListener("input", () => { clearTimeout(timer); timer = setTimeout(run, 120); });
})();
)js";

constexpr std::string_view kStyle = R"css(
:root{color-scheme:light dark;--bg:#f6f7fb;--fg:#1d2230;--muted:#5b6275;--card:#fff;--line:#dde1ea;
--accent:#1f5fbf;--head:#eef1f8;--new-bg:#fff3c4;--new-fg:#6b4a00;--stripe:#f9fafc}
@media (prefers-color-scheme:dark){:root{--bg:#11141b;--fg:#e4e7ee;--muted:#9aa3b5;--card:#1a1f29;
--line:#2c3342;--accent:#7fb0ff;--head:#222938;--new-bg:#4a3b00;--new-fg:#ffe08a;--stripe:#1e2430}}
*{box-sizing:border-box}
[hidden]{display:none!important}
body{margin:0;background:var(--bg);color:var(--fg);font:16px/1.5 system-ui,-apple-system,"Segoe UI",Roboto,sans-serif}
a{color:var(--accent)}
.page-head{padding:1.5rem clamp(1rem,4vw,3rem) 1rem;background:var(--card);border-bottom:1px solid var(--line)}
h1{margin:0 0 .25rem;font-size:1.8rem}
.run{margin:0;color:var(--muted)}
.art{margin:1rem 0 0;overflow-x:auto;background:var(--head);border-radius:8px}
.banner{margin:0;padding:.75rem 1rem;
font:14px/1.25 ui-monospace,"DejaVu Sans Mono",Menlo,Consolas,monospace}
.jump{margin:.75rem 0 0;display:flex;gap:1rem;flex-wrap:wrap}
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
.area-name{overflow-wrap:break-word}
main>section{content-visibility:auto}
.filter{margin:.75rem 0 0;display:flex;gap:.5rem;flex-wrap:wrap;align-items:center}
.filter input{font:inherit;padding:.3rem .5rem;min-width:0;flex:1 1 12rem;max-width:24rem;color:var(--fg);
background:var(--bg);border:1px solid var(--muted);border-radius:6px}
.filter output{color:var(--muted)}
@media (max-width:40rem){
thead th,thead th.num{white-space:normal}
th,td{padding:.35rem .3rem}
.block table{font-size:.875rem}
#top10 thead th{overflow-wrap:anywhere}
.files thead{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);white-space:nowrap}
.files,.files tbody,.files tr,.files td{display:block}
.files tr{display:flex;flex-wrap:wrap;gap:0 1rem;padding:.5rem .25rem;border-bottom:1px solid var(--line)}
.files td{padding:0;border:0}
.files td.file{flex-basis:100%;white-space:normal;overflow-wrap:anywhere}
.files td:nth-child(2)::after{content:" bytes"}
.files td:nth-child(4)::after{content:" downloads"}
.files td:nth-child(5){flex-basis:100%;overflow-wrap:anywhere}
}
)css";

}  // namespace

std::string_view PageStyle() { return kStyle; }

namespace {

bool IsWordByte(unsigned char c) {
  // ASCII letters and digits, and CP437's accented letters.
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 0x80 && c <= 0xA5);
}

}  // namespace

namespace {

// Frames, shades and colour codes are drawing, not words: each counts as a
// space.
std::string WithoutDrawing(std::string_view line) {
  std::string text;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == 0x1B && i + 1 < line.size() && line[i + 1] == '[') {
      i += 2;
      while (i < line.size() && !(line[i] >= '@' && line[i] <= '~')) ++i;
      text += ' ';
    } else if (c < 0x20 || c == 0x7F || (c >= 0xB0 && c <= 0xDF) || c == 0xFE || c == 0xFF) {
      text += ' ';
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

bool EndsWords(unsigned char c) {
  return IsWordByte(c) || c == '.' || c == '!' || c == '?' || c == ')' || c == '"' || c == '\'';
}

// The words of `text`, runs of rule characters (----, ====, ****) around
// them and runs of spaces between them taken out; empty without a word.
std::string Words(const std::string& text) {
  std::size_t from = 0;
  while (from < text.size() && !IsWordByte(static_cast<unsigned char>(text[from]))) ++from;
  std::size_t to = text.size();
  while (to > from && !EndsWords(static_cast<unsigned char>(text[to - 1]))) --to;
  std::string words;
  for (std::size_t i = from; i < to; ++i) {
    if (text[i] == ' ' && (words.empty() || words.back() == ' ')) continue;
    words += text[i];
  }
  return words;
}

}  // namespace

std::string TitleFromHeader(const std::vector<std::string>& header) {
  // With " - file list" after them, within the 70 characters a tab or a
  // search result shows.
  constexpr std::size_t kMostShown = 55;
  for (const std::string& line : header) {
    std::string words = Words(WithoutDrawing(line));
    if (words.empty()) continue;
    if (words.size() > kMostShown) {
      const std::size_t cut = words.rfind(' ', kMostShown);
      words.resize(cut == std::string::npos || cut < kMostShown / 2 ? kMostShown : cut);
      words += "...";
    }
    return words;
  }
  return {};
}

namespace {

// The date's cell, between the size's and the downloads': a stored date
// that names a day as a <time>, in one append (a million rows); any other
// as it stands.
void AppendDateCell(std::string& t, const std::array<std::uint8_t, 8>& stored) {
  constexpr std::string_view kStart = "</td><td class=\"date\">", kEnd = "</td><td class=\"num\">";
  char iso[kIsoDateChars];
  if (!PutIsoDate(stored, iso)) {
    t += kStart;
    AppendHtmlText(t, std::string_view(reinterpret_cast<const char*>(stored.data()), stored.size()));
    t += kEnd;
    return;
  }
  constexpr std::string_view kTimeStart = "<time datetime=\"", kTimeText = "\">", kTimeEnd = "</time>";
  const std::string_view day(iso, sizeof iso);
  char cell[kStart.size() + kTimeStart.size() + kTimeText.size() + kTimeEnd.size() + kEnd.size() + 2 * sizeof iso];
  char* p = cell;
  for (const std::string_view piece : {kStart, kTimeStart, day, kTimeText, day, kTimeEnd, kEnd})
    p = std::copy(piece.begin(), piece.end(), p);
  t.append(cell, sizeof cell);
}

// A new file's row has an id that stays from run to run, for the feed's
// links (FileKey).
void AppendFileRow(std::string& t, const ListedFile& f, std::string_view area_name) {
  if (f.is_new) {
    t += "<tr class=\"new\" id=\"new-";
    t += FileKey(area_name, f.entry);
    t += "\"><td class=\"file\">";
  } else {
    t += "<tr><td class=\"file\">";
  }
  AppendHtmlText(t, f.entry.FileName.view());
  if (f.is_new) t += " <strong class=\"mark\">new</strong>";
  t += "</td><td class=\"num\">";
  AppendGrouped(t, std::int64_t{f.entry.SizeBlocks} * 128);
  AppendDateCell(t, f.entry.FileDate);
  AppendGrouped(t, f.entry.Downloads);
  t += "</td><td>";
  AppendHtmlText(t, f.entry.Description.view());
  t += "</td></tr>\n";
}

void AppendTotals(std::string& t, const ListTotals& totals, std::int64_t stored_downloads) {
  t += "<section id=\"totals\" class=\"block\" aria-labelledby=\"totals-title\">\n<h2 "
       "id=\"totals-title\">Totals</h2>\n<table>\n<tbody>\n";
  const std::pair<const char*, std::int64_t> rows[] = {
      {"Areas", totals.areas},         {"Files", totals.files},
      {"New files", totals.new_files}, {"Size (KB)", totals.size_blocks * 128 / 1024},
      {"Downloads", stored_downloads},
  };
  for (const auto& [what, value] : rows)
    t += "<tr><th scope=\"row\">" + std::string(what) + "</th><td class=\"num\">" + Grouped(value) + "</td></tr>\n";
  t += "</tbody>\n</table>\n</section>\n";
}

// A table that may be wider than a phone scrolls in a region of its own,
// which a keyboard reaches and a screen reader names.
std::string ScrollStart(std::string_view label) {
  return "<section class=\"scroll\" tabindex=\"0\" aria-label=\"" + std::string(label) + "\">";
}

// The area's row in the index: its name linking to its section, and its
// figures.
void AppendIndexRow(std::string& t, std::string_view id, std::string_view name, const AreaListing& listing) {
  t += "<tr><th scope=\"row\" class=\"area-name\"><a href=\"#";
  t += id;
  t += "\">";
  t += name;
  t += "</a></th><td class=\"num\">";
  t += common::Decimal(listing.area.SecurityLevel);
  t += "</td><td class=\"num\">";
  AppendGrouped(t, static_cast<std::int64_t>(listing.files.size()));
  t += "</td><td class=\"num\">";
  AppendGrouped(t, listing.Kb());
  t += "</td></tr>\n";
}

}  // namespace

HtmlSink::HtmlSink(platform::StagedOutputs& outputs, const std::string& path, std::string title)
    : outputs_(outputs), path_(path), title_(std::move(title)) {
  const platform::Result<int> slot = outputs_.StageHost(path_);
  if (!slot.Ok()) platform::RunError(*slot.Error());
  slot_ = slot.Value();
  spool_.emplace(path_, SpoolName(path_));
}

void HtmlSink::Begin(const RunMoment& moment) {
  moment_iso_ = IsoMoment(moment.clock);
  const platform::DosDateTime& c = moment.clock;
  char shown[64];
  std::snprintf(shown, sizeof shown, "%u %s %u, %02u:%02u", c.date.day, kMonths[(c.date.month + 11) % 12], c.date.year,
                c.time.hour, c.time.minute);
  moment_shown_ = shown;
  new_file_days_ = moment.new_file_days;
}

void HtmlSink::HeaderLine(std::string_view line) { header_.emplace_back(line); }

// The page shows the count each file's record holds, not the text list's
// figure (which cannot show 256 and more), and its top ten ranks by it:
// the files readers fetch most, under their areas' whole names. Among equal
// counts the file listed earlier stays ahead, as in TOP10.MSG.
void HtmlSink::Rank(const ListedFile& f, std::int64_t area_number, std::string_view area_name) {
  const std::int16_t stored = f.entry.Downloads;
  if (stored <= 0) return;
  // Once the table is full, most files rank below its last slot.
  if (top_.size() == kTopSlots && stored <= top_.back().stored) return;
  std::size_t p = 0;
  while (p < top_.size() && top_[p].stored >= stored) ++p;
  if (p == kTopSlots) return;
  if (top_.size() == kTopSlots) top_.pop_back();
  top_.insert(top_.begin() + static_cast<std::ptrdiff_t>(p),
              PageTopEntry{std::string(f.entry.FileName.view()), std::string(area_name), area_number, stored});
}

void HtmlSink::Area(const AreaListing& listing) {
  const std::string id = AreaId(listing.number);
  const std::string name = Html(listing.area.AreaName.view());
  const std::size_t count = listing.files.size();
  std::string& t = spool_->Text();
  t += "<section id=\"";
  t += id;
  t += "\" aria-labelledby=\"";
  t += id;
  t += "-title\">\n<h2 id=\"";
  t += id;
  t += "-title\" class=\"area-name\">";
  t += name;
  t += "</h2>\n<p class=\"facts\">Security level ";
  t += common::Decimal(listing.area.SecurityLevel);
  t += " \xC2\xB7 ";
  AppendGrouped(t, static_cast<std::int64_t>(count));
  t += count == 1 ? " file" : " files";
  t += " \xC2\xB7 ";
  AppendGrouped(t, listing.Kb());
  t += " KB</p>\n";
  if (count == 0) {
    t += "<p class=\"empty\">No files in this area.</p>\n";
  } else {
    t += "<table class=\"files\">\n<thead><tr><th scope=\"col\">File</th><th scope=\"col\" class=\"num\">Size "
         "(bytes)</th><th scope=\"col\">Date</th><th scope=\"col\" class=\"num\">Downloads</th><th "
         "scope=\"col\">Description</th></tr></thead>\n<tbody>\n";
    for (const ListedFile& f : listing.files) {
      AppendFileRow(t, f, listing.area.AreaName.view());
      Rank(f, listing.number, listing.area.AreaName.view());
      stored_downloads_ += f.entry.Downloads;
      spool_->WriteIfFull();
    }
    t += "</tbody>\n</table>\n";
  }
  t += "</section>\n";
  spool_->WriteIfFull();
  constexpr std::size_t kPiece = 16 * 1024;
  if (index_rows_.empty() || index_rows_.back().size() >= kPiece) index_rows_.emplace_back().reserve(kPiece + 1024);
  AppendIndexRow(index_rows_.back(), id, name, listing);
}

void HtmlSink::PageHead() {
  std::string& t = text_;
  std::string title = title_.empty() ? TitleFromHeader(header_) : title_;
  t += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
       "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
       "<meta name=\"color-scheme\" content=\"light dark\">\n<meta name=\"generator\" content=\"";
  t += kProductLine;
  t += "\">\n<title>";
  if (title.empty()) {
    t += "File list";
  } else if (!title_.empty()) {
    AppendHtmlUtf8(t, title);
  } else {
    AppendHtmlText(t, title);
    t += " \xE2\x80\x94 file list";
  }
  t += "</title>\n<style>";
  t += kStyle;
  t += "</style>\n</head>\n<body>\n";
  t += "<header class=\"page-head\">\n<h1>";
  if (title_.empty()) {
    t += "File list";
  } else {
    AppendHtmlUtf8(t, title_);
  }
  t += "</h1>\n<p class=\"run\">Written by ";
  t += kProductLine;
  t += " on <time datetime=\"" + moment_iso_ + "\">" + moment_shown_ + "</time>. Files marked ";
  t += "<span class=\"mark\">new</span> are less than ";
  t += common::Decimal(new_file_days_);
  t += new_file_days_ == 1 ? " day old.</p>\n" : " days old.</p>\n";
  if (!header_.empty()) {
    // A parser drops a line end right after <pre>'s start tag: this one, so
    // that a header's own first line, empty or not, is kept.
    t += "<section class=\"art\" tabindex=\"0\" aria-label=\"The board's header\"><pre class=\"banner\">\n";
    for (const std::string& line : header_) {
      AppendHtmlText(t, line);
      t += '\n';
    }
    t += "</pre></section>\n";
  }
  header_.clear();
  t += "<nav class=\"jump\" aria-label=\"On this page\"><a href=\"#index\">Areas</a> <a href=\"#top10\">Top 10 "
       "downloads</a> <a href=\"#files\">Files</a> <a href=\"#totals\">Totals</a></nav>\n</header>\n";
}

void HtmlSink::TopTen() {
  std::string& t = text_;
  t += "<section id=\"top10\" class=\"block\" aria-labelledby=\"top10-title\">\n<h2 id=\"top10-title\">Top 10 "
       "downloads</h2>\n";
  if (top_.empty()) {
    t += "<p class=\"empty\">No file has been downloaded yet.</p>\n";
  } else {
    t += ScrollStart("Table of the top 10") +
         "<table>\n<thead><tr><th scope=\"col\" class=\"num\">Rank</th><th "
         "scope=\"col\">File</th><th scope=\"col\" class=\"num\">Downloads</th><th "
         "scope=\"col\">Area</th></tr></thead>\n<tbody>\n";
    int rank = 0;
    for (const PageTopEntry& e : top_) {
      t += "<tr><td class=\"num\">" + std::to_string(++rank) + "</td><td class=\"file\">" + Html(e.name) +
           "</td><td class=\"num\">" + Grouped(e.stored) + "</td><td class=\"area-name\"><a href=\"#" +
           AreaId(e.area_number) + "\">" + Html(e.area) + "</a></td></tr>\n";
    }
    t += "</tbody>\n</table></section>\n";
  }
  t += "</section>\n";
}

void HtmlSink::IndexOfAreas(const ListTotals& totals) {
  std::string& t = text_;
  t += "<nav id=\"index\" class=\"block\" aria-labelledby=\"index-title\">\n<h2 id=\"index-title\">Areas</h2>\n";
  if (totals.areas == 0) {
    t += "<p class=\"empty\">No file areas.</p>\n";
  } else {
    t += ScrollStart("Table of the areas") +
         "<table>\n<thead><tr><th scope=\"col\">Area</th><th scope=\"col\" class=\"num\">Security "
         "level</th><th scope=\"col\" class=\"num\">Files</th><th scope=\"col\" class=\"num\">KB</th></tr></thead>\n"
         "<tbody>\n";
    WritePage();
    for (const std::string& rows : index_rows_) WriteToPage(rows);
    index_rows_.clear();
    t += "</tbody>\n</table></section>\n";
  }
  t += "</nav>\n";
}

// What text_ holds, into the page after what is there.
void HtmlSink::WritePage() {
  WriteToPage(text_);
  text_.clear();
}

void HtmlSink::WriteToPage(std::string_view bytes) {
  if (const int result = platform::WriteFully(outputs_.Descriptor(slot_), bytes.data(), bytes.size()); result != 0)
    platform::RunError(platform::dos_error::kDiskWrite, platform::IoOperation::kWrite, path_,
                       platform::WriteFailureReason(result));
}

// The document in the order it is seen: the header, the index and the top
// ten, then the areas, the totals.
void HtmlSink::End(const ListTotals& totals, const TopTable& /*top*/) {
  std::string& t = text_;
  PageHead();
  IndexOfAreas(totals);
  TopTen();
  t += "<main id=\"files\">\n";
  WritePage();
  {
    // The page's writing to the disk starts while its areas are copied in.
    const std::unique_ptr<platform::EarlyWriteback> head_start =
        platform::EarlyWriteback::Start(outputs_.Descriptor(slot_));
    spool_->AppendTo(outputs_.Descriptor(slot_), path_, head_start.get());
  }
  spool_.reset();
  t += "</main>\n";
  AppendTotals(t, totals, stored_downloads_);
  t += "<footer>This file list was created by &quot;" + std::string(kProductLine) + "&quot;.</footer>\n<script>";
  t += kFilterScript;
  t += "</script>\n</body>\n</html>\n";
  WritePage();
  // Synced and closed; its batch commits it with the lists.
  if (std::optional<platform::Failure> failure = outputs_.Finish(slot_)) {
    failure->file = path_;
    platform::RunError(std::move(*failure));
  }
}

}  // namespace quorvane
