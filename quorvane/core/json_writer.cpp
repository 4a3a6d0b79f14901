/*
 * Appends JSON pieces to a growing buffer. Each value first settles its separator through
 * BeforeValue, then takes its space from Room, writes there and moves at_ past it; a stack of
 * levels remembers the closing bracket and layout of each open container.
 */
#include "quorvane/core/json_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "quorvane/core/export_text.h"

namespace quorvane {
namespace {

// Room for any 64-bit number in decimal, its sign included.
constexpr std::size_t kMostNumberChars = std::numeric_limits<std::int64_t>::digits10 + 2;

}  // namespace

void JsonWriter::Grow(std::size_t bytes) {
  // Kept as an offset because resize may move the buffer and leave at_ dangling.
  const auto used = static_cast<std::size_t>(at_ - buffer_.data());
  // At least double, so a long document costs few moves.
  buffer_.resize(std::max(buffer_.size() * 2, used + bytes));
  at_ = buffer_.data() + used;
  end_ = buffer_.data() + buffer_.size();
}

void JsonWriter::Put(std::string_view text) {
  char* at = Room(text.size());
  std::memcpy(at, text.data(), text.size());
  at_ = at + text.size();
}

void JsonWriter::LineAt(int indent) {
  const auto spaces = static_cast<std::size_t>(indent);
  char* at = Room(1 + spaces);
  *at++ = '\n';
  std::memset(at, ' ', spaces);
  at_ = at + spaces;
}

void JsonWriter::Open(char open, char close, JsonLayout layout) {
  // Before the push, so the comma and line belong to the enclosing container, not the new one.
  BeforeValue();
  Put(open);
  levels_.push_back({close, layout});
}

void JsonWriter::Close() {
  const Level level = levels_.back();
  levels_.pop_back();
  if (level.any && level.layout.end_indent >= 0) LineAt(level.layout.end_indent);
  Put(level.close);
}

void JsonWriter::String(std::string_view cp437) {
  BeforeValue();
  // Room for the worst case, every code at its longest; at_ then moves only past what was written.
  char* at = Room(2 + kMostJsonBytesPerCode * cp437.size());
  *at++ = '"';
  at = PutJsonText(at, cp437);
  *at++ = '"';
  at_ = at;
}

void JsonWriter::PlainString(std::string_view ascii) {
  BeforeValue();
  char* at = Room(2 + ascii.size());
  *at++ = '"';
  std::memcpy(at, ascii.data(), ascii.size());
  at += ascii.size();
  *at++ = '"';
  at_ = at;
}

void JsonWriter::Number(std::int64_t n) {
  BeforeValue();
  // Twenty characters, just what -9223372036854775808 takes, so to_chars cannot run short.
  char* at = Room(kMostNumberChars);
  at_ = std::to_chars(at, at + kMostNumberChars, n).ptr;
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  Put(value ? std::string_view("true") : std::string_view("false"));
}

void JsonWriter::Null() {
  BeforeValue();
  Put("null");
}

}  // namespace quorvane
