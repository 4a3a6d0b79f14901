#include "hobrin_callers/bulletins.h"

#include <vector>

#include "common/numbers.h"
#include "common/package_info.h"
#include "hobrin_callers/shown_text.h"

namespace hobrin_callers {
namespace {

constexpr char kBar = '\xB3';
constexpr char kDouble = '\xCD';
constexpr std::size_t kScreenWidth = 79;
const std::string kEsc = "\x1b";
const std::string kGreen = kEsc + "[32m", kMagenta = kEsc + "[35m", kWhite = kEsc + "[37m", kCyan = kEsc + "[36m",
                  kYellow = kEsc + "[33m";

struct Column {
  const char* title;
  std::size_t width;
};

// The last three columns share one cell while a call is on line.
constexpr std::size_t kFigureColumns = 3;
constexpr char kOnLine[] = " still on line";
constexpr char kNoLogoff[] = " not logged off";

std::vector<Column> Columns(const ShowRequest& show) {
  std::vector<Column> c;
  if (show.places) {
    c.push_back({"Caller", 26});
    c.push_back({"From", 16});
  } else {
    c.push_back({"Caller", 30});
  }
  for (const Column col :
       {Column{"Date", 8}, Column{"Time", 5}, Column{"Min", 4}, Column{"KB up", 5}, Column{"KB dn", 5}})
    c.push_back(col);
  return c;
}

std::size_t BoxWidth(const std::vector<Column>& columns) {
  std::size_t w = columns.size() + 1;
  for (const Column& c : columns) w += c.width;
  return w;
}

std::string Frame(const std::vector<Column>& columns, char left, char tee, char right) {
  std::string line(1, left);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    line.append(columns[i].width, kDouble);
    line += i + 1 < columns.size() ? tee : right;
  }
  return line;
}

std::string Centred(const std::string& text, std::size_t width) {
  return std::string((width - text.size()) / 2, ' ') + text;
}

// A figure right-aligned in its column; a very large one in megabytes.
std::string Figure(std::int64_t value, std::size_t width) {
  std::string text = common::Decimal(value);
  for (const char* unit : {"M", "G"}) {
    if (text.size() <= width) break;
    value /= 1024;
    text = common::Decimal(value) + unit;
  }
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// A row's cells, as text fitted to each column. A call on line has one cell
// in place of its three figures.
struct Row {
  std::vector<std::string> cells;
  bool on_line = false;
  bool mail = false;
};

Row RowOf(const Call& call, const std::vector<Column>& columns, const ShowRequest& show) {
  const hobrin::HistoryRecord& r = call.fields;
  Row row;
  row.on_line = call.Uncorrected();
  row.mail = call.kind == CallKind::kMail;
  std::size_t col = 0;
  const auto add = [&](const std::string& text) { row.cells.push_back(Cell(text, columns[col++].width)); };
  if (show.places) {
    add(r.CallerName.str());
    const std::string address = MailAddress(r);
    add(row.mail ? (address.empty() ? "mail session" : "mail " + address) : r.CallerCity.str());
  } else {
    add(row.mail ? "[mail] " + r.CallerName.str() : r.CallerName.str());
  }
  add(common::ZeroPad(r.Month, 2) + "-" + common::ZeroPad(r.Day, 2) + "-" + common::ZeroPad(r.Year % 100, 2));
  add(common::ZeroPad(r.Hour, 2) + ":" + common::ZeroPad(r.Minute, 2));
  if (row.on_line) {
    std::size_t width = kFigureColumns - 1;
    for (std::size_t i = col; i < columns.size(); ++i) width += columns[i].width;
    row.cells.push_back(Cell(call.in_progress ? kOnLine : kNoLogoff, width));
  } else {
    row.cells.push_back(Figure(Minutes(r.OnlineSeconds), columns[col++].width));
    row.cells.push_back(Figure(Kilobytes(r.BytesUp), columns[col++].width));
    row.cells.push_back(Figure(Kilobytes(r.BytesDown), columns[col++].width));
  }
  return row;
}

std::string Title(const ShowRequest& show) {
  return "Last " + common::Decimal(static_cast<std::int64_t>(show.count)) + " Callers";
}

std::string Credit() { return "Created by hobrin-callers " + std::string(common::kPackageVersion); }

constexpr char kNoCalls[] = " No calls recorded yet.";

void Line(std::string& out, const std::string& text) {
  out += text;
  out += "\r\n";
}

}  // namespace

std::string CallersMsgText(const CallList& list, const ShowRequest& show) {
  const std::vector<Column> columns = Columns(show);
  const std::size_t box = BoxWidth(columns);
  const std::string margin((kScreenWidth - box) / 2, ' ');
  std::string out;
  Line(out, "");
  Line(out, Centred(Title(show), kScreenWidth));
  Line(out, "");
  Line(out, margin + Frame(columns, '\xD5', '\xD1', '\xB8'));
  std::string head = margin + kBar;
  for (const Column& c : columns) head += common::PadRight(c.title, c.width) + kBar;
  Line(out, head);
  Line(out, margin + Frame(columns, '\xC6', '\xD8', '\xB5'));
  for (const Call& call : list.calls) {
    std::string line = margin + kBar;
    for (const std::string& cell : RowOf(call, columns, show).cells) line += cell + kBar;
    Line(out, line);
  }
  if (list.calls.empty()) Line(out, margin + kBar + Cell(kNoCalls, box - 2) + kBar);
  Line(out, margin + Frame(columns, '\xD4', '\xCF', '\xBE'));
  Line(out, "");
  Line(out, Centred(Credit(), kScreenWidth));
  Line(out, "");
  return out;
}

std::string CallersClrText(const CallList& list, const ShowRequest& show) {
  const std::vector<Column> columns = Columns(show);
  const std::size_t box = BoxWidth(columns);
  const std::size_t left = (kScreenWidth - box) / 2;
  const std::string margin = left == 0 ? "" : kEsc + "[" + common::Decimal(static_cast<std::int64_t>(left)) + "C";
  const std::string title = Title(show);
  std::string upper;
  for (const char c : title) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  std::string out;
  Line(out, kEsc + "[40m" + kEsc + "[2J" + kEsc + "[40m");
  const std::size_t before = (box - upper.size()) / 2;
  Line(out, margin + kEsc + "[41m" + std::string(before, ' ') + kEsc + "[0;1;33;41m" + upper +
                std::string(box - before - upper.size(), ' ') + kEsc + "[40m");
  Line(out, "");
  Line(out, margin + kGreen + Frame(columns, '\xD5', '\xD1', '\xB8'));
  std::string head = margin + kBar;
  for (const Column& c : columns) {
    head += kMagenta;
    head += common::PadRight(c.title, c.width);
    head += kGreen;
    head += kBar;
  }
  Line(out, head);
  Line(out, margin + Frame(columns, '\xC6', '\xD8', '\xB5'));
  for (const Call& call : list.calls) {
    const Row row = RowOf(call, columns, show);
    std::string line = margin + kBar;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      const bool figures = i + 1 == row.cells.size() && row.on_line;
      line += (figures ? kYellow : row.mail ? kCyan : kWhite) + row.cells[i] + kGreen + kBar;
    }
    Line(out, line);
  }
  if (list.calls.empty()) Line(out, margin + kBar + kWhite + Cell(kNoCalls, box - 2) + kGreen + kBar);
  Line(out, margin + Frame(columns, '\xD4', '\xCF', '\xBE'));
  Line(out, "");
  const std::string credit = Credit();
  Line(out, kEsc + "[" + common::Decimal(static_cast<std::int64_t>((kScreenWidth - credit.size()) / 2)) + "C" +
                kYellow + credit);
  Line(out, "");
  return out;
}

}  // namespace hobrin_callers
