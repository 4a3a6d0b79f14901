#include "quorvane/core/json_writer.h"

#include <algorithm>
#include <charconv>

#include "quorvane/core/export_text.h"

namespace quorvane {
namespace {

void LineAt(std::string& out, int indent) {
  out += '\n';
  out.append(static_cast<std::size_t>(indent), ' ');
}

}  // namespace

void JsonWriter::Open(char open, char close, JsonLayout layout) {
  BeforeValue();
  out_ += open;
  levels_.push_back({close, layout});
}

void JsonWriter::OpenObject(JsonLayout layout) { Open('{', '}', layout); }
void JsonWriter::OpenArray(JsonLayout layout) { Open('[', ']', layout); }

void JsonWriter::Close() {
  const Level level = levels_.back();
  levels_.pop_back();
  if (level.any && level.layout.end_indent >= 0) LineAt(out_, level.layout.end_indent);
  out_ += level.close;
}

// Before a member of the innermost container: its comma after the first,
// then its line (`line_indent`, or as the layout says).
void JsonWriter::Separate(int line_indent) {
  if (levels_.empty()) return;
  Level& level = levels_.back();
  if (level.any) out_ += ',';
  if (line_indent < 0) line_indent = level.layout.member_indent;
  if (line_indent >= 0) {
    LineAt(out_, line_indent);
  } else if (level.any) {
    out_ += ' ';
  }
  level.any = true;
}

void JsonWriter::BeforeValue() {
  // An object's value follows its name; an array's is a member itself.
  if (after_key_) {
    after_key_ = false;
    return;
  }
  Separate(-1);
}

void JsonWriter::Key(std::string_view name) { KeyOnNewLine(name, -1); }

void JsonWriter::KeyOnNewLine(std::string_view name, int indent) {
  Separate(indent);
  out_ += '"';
  // Member names are the program's own, plain ASCII: copied as they are.
  if (std::all_of(name.begin(), name.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; }))
    out_.append(name);
  else AppendJsonText(out_, name);
  out_ += "\": ";
  after_key_ = true;
}

void JsonWriter::String(std::string_view cp437) {
  BeforeValue();
  out_ += '"';
  AppendJsonText(out_, cp437);
  out_ += '"';
}

void JsonWriter::Number(std::int64_t n) {
  BeforeValue();
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out_.append(digits, end);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::Null() {
  BeforeValue();
  out_ += "null";
}

}  // namespace quorvane
