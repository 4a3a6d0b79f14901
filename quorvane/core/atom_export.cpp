#include "quorvane/core/atom_export.h"

#include <algorithm>
#include <cstdint>

#include "common/numbers.h"
#include "quorvane/core/export_text.h"
#include "quorvane/core/html_export.h"
#include "quorvane/core/new_file_rule.h"
#include "quorvane/core/product_line.h"

namespace quorvane {
namespace {

// FNV-1a, 64 bits, from two starting points: 128 bits that stay the same
// from run to run and host to host (no salt, no pointer).
std::string Key128(std::string_view text) {
  std::uint64_t a = 0xcbf29ce484222325ULL, b = 0x84222325cbf29ce4ULL;
  for (const char c : text) {
    a = (a ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    b = (b ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    b ^= b >> 29;
  }
  char hex[33];
  std::snprintf(hex, sizeof hex, "%016llx%016llx", static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(b));
  return hex;
}

// A name-based UUID (version 8, the variant of RFC 9562) from 32 hex digits.
std::string Urn(const std::string& hex) {
  std::string h = hex;
  h[12] = '8';
  h[16] = "89ab"[std::stoi(h.substr(16, 1), nullptr, 16) & 3];
  return "urn:uuid:" + h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
         h.substr(20);
}

void Element(std::string& t, std::string_view name, std::string_view cp437) {
  t += '<';
  t += name;
  t += '>';
  AppendHtmlText(t, cp437);  // &, <, >, " and ' as entities XML knows too
  t += "</";
  t += name;
  t += ">\n";
}

}  // namespace

std::string FileKey(std::string_view area_name, const DirEntry& entry) {
  std::string text(area_name);
  text += '\0';
  text += entry.FileName.view();
  text += '\0';
  text.append(reinterpret_cast<const char*>(entry.FileDate.data()), entry.FileDate.size());
  return Key128(text);
}

AtomSink::AtomSink(platform::StagedOutputs& outputs, const std::string& path, std::string title, std::string page_url)
    : path_(path), title_(std::move(title)), page_url_(std::move(page_url)) {
  out_.CreateStagedHost(outputs, path);
}

void AtomSink::Begin(const RunMoment& moment) { moment_iso_ = IsoMoment(moment.clock); }

void AtomSink::HeaderLine(std::string_view line) { header_.emplace_back(line); }

void AtomSink::Area(const AreaListing& listing) {
  for (const ListedFile& f : listing.files) {
    if (!f.is_new) continue;
    files_.push_back(
        NewFile{FileDayNumber(f.entry.FileDate), FileKey(listing.area.AreaName.view(), f.entry),
                std::string(listing.area.AreaName.view()), std::string(f.entry.FileName.view()),
                std::string(reinterpret_cast<const char*>(f.entry.FileDate.data()), f.entry.FileDate.size()),
                std::string(f.entry.Description.view()), std::int64_t{f.entry.SizeBlocks} * 128,
                IsoDate(f.entry.FileDate)});
  }
}

void AtomSink::End(const ListTotals& /*totals*/, const TopTable& /*top*/) {
  // The newest first; a day's files in the list's order.
  std::stable_sort(files_.begin(), files_.end(),
                   [](const NewFile& a, const NewFile& b) { return a.day_number > b.day_number; });
  const std::string from_header = TitleFromHeader(header_);
  std::string t = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\">\n";
  std::string name;
  if (!title_.empty()) {
    AppendHtmlUtf8(name, title_);
  } else if (!from_header.empty()) {
    AppendHtmlText(name, from_header);
  } else {
    name = "File list";
  }
  t += "<title>" + name + " \xE2\x80\x94 new files</title>\n";
  t += "<id>" + Urn(Key128("feed:" + (page_url_.empty() ? path_ : page_url_))) + "</id>\n";
  t += "<updated>" + moment_iso_ + "</updated>\n";
  t += "<author><name>" + name + "</name></author>\n";
  t += "<generator>";
  t += kProductLine;
  t += "</generator>\n";
  std::string url;
  AppendHtmlUtf8(url, page_url_);
  if (!url.empty()) t += "<link rel=\"alternate\" type=\"text/html\" href=\"" + url + "\"/>\n";
  for (const NewFile& f : files_) {
    t += "<entry>\n";
    t += "<id>" + Urn(f.key) + "</id>\n";
    std::string title = f.name + " in " + f.area;
    Element(t, "title", title);
    // A stored date has no time of day: its midnight in UTC.
    t += "<updated>" + (f.iso_date ? *f.iso_date + "T00:00:00Z" : moment_iso_) + "</updated>\n";
    if (!url.empty()) t += "<link rel=\"alternate\" type=\"text/html\" href=\"" + url + "#new-" + f.key + "\"/>\n";
    t += "<category term=\"";
    AppendHtmlText(t, f.area);
    t += "\"/>\n";
    // Each text escaped on its own: a line end in one would show as ^J.
    t += "<content type=\"text\">Area: ";
    AppendHtmlText(t, f.area);
    t += "\nSize: " + Grouped(f.bytes) + " bytes\nDate: ";
    AppendHtmlText(t, f.iso_date ? *f.iso_date : f.date);
    t += "\n\n";
    AppendHtmlText(t, f.description);
    t += "</content>\n</entry>\n";
    if (t.size() >= (1 << 16)) {
      out_.Write(t);
      t.clear();
    }
  }
  t += "</feed>\n";
  out_.Write(t);
  out_.Close();
}

}  // namespace quorvane
